// Every text the care record shows a user, in one table with an id each, German the source
// language. A text's figures are placeholders ({0}, {1}, …) filled in by the caller in the
// regional format; a text that counts has a plural form beside it (chosen by the count given
// last), so that a translation can choose its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kolvaron::pflegebuch {

// Keeps the user-visible texts in a constant table that an id indexes directly, so finding a text
// needs no search. The enumerators run from 0 without gaps, FillText casts one to its position in
// Texts, and two static assertions stop the build when the table's length or order departs from
// the enum's. A new text therefore needs its enumerator and its entry at the same position in both
// lists. The underlying type holds values up to 255, Count included.
enum class TextId : std::uint8_t {
    // Findings.
    NitritGrenzwert,
    PhAusserhalb,
    PhAbfall,
    KonzentrationUnter,
    KonzentrationUeber,
    SichtpruefungAuffaellig,
    // Separate from the text without a remark, so that an empty {0} never leaves a colon dangling
    // at the end.
    SichtpruefungAuffaelligBemerkung,
    // The one text with a plural. The number of days goes in twice: formatted as {1}, and as the
    // count that picks the form. Count 1 gives "fällig seit 1 Tag", count 3 "fällig seit 3 Tagen";
    // the count itself is never written into the text.
    FaelligSeit,
    HeuteFaellig,
    NochNieGeprueft,
    // The kinds of check, as the texts name them.
    ArtSichtpruefung,
    ArtKonzentration,
    ArtPh,
    ArtNitrit,
    // The reader's reasons.
    KeinJson,
    // Takes no line or column, unlike the text for JSON that is broken at a known place.
    KeinJsonAmEnde,
    KeinObjekt,
    KeineListe,
    KeinText,
    KeineZahl,
    KeinWahrheitswert,
    // Like most of the reader's reasons this is a predicate without a subject, so it reads
    // properly only after the name of the field or place it concerns.
    Fehlt,
    UnbekanntesFeld,
    DoppeltesFeld,
    FalschesFormat,
    VersionUngueltig,
    // {0} is the version found, {1} the newest one the program reads.
    VersionNeuer,
    ZuGross,
    NameLaenge,
    IdLeer,
    // {0} is the repeated id, {1} the place that already has it.
    IdDoppelt,
    MaschineFehlt,
    ZeitUngueltig,
    GroesserNull,
    // Zero passes here, whereas the text before it demands more than zero.
    NichtNegativ,
    PhBereich,
    // The wording names pHMax as the other side, so it has to be reported against the lower bound.
    PhMinNichtUnterMax,
    FaktorBereich,
    BrixBereich,
    // Same German wording as VersionUngueltig but a key of its own, so each can be translated
    // separately.
    GanzeZahlAbEins,
    ZahlZuGross,
    KeinWert,
    DateiZuGross,
    // Not a text but the number of texts, so it must stay last. It has no entry in the table and
    // must not be passed to FillText, where it would index one past the end.
    Count
};

// The views point at string literals, which live as long as the program, so entries can be copied
// freely.
struct TextEntry {
    // Repeats the entry's position so that the order can be checked at compile time.
    TextId id;
    std::string_view key;       // the id the catalogue knows it by
    std::string_view singular;  // German
    std::string_view plural;    // empty: the text does not count
};

// The array's size is deduced from the entries. A forgotten entry thus makes the table shorter and
// fails the length check, where a fixed size would fill the gap with an empty entry.
inline constexpr auto Texts = std::to_array<TextEntry>({
    {TextId::NitritGrenzwert, "pflegebuch.befund.nitrit-grenzwert",
     "Nitrit {0} mg/l: über dem Grenzwert von {1} mg/l (TRGS 611)", ""},
    {TextId::PhAusserhalb, "pflegebuch.befund.ph-ausserhalb", "pH-Wert {0} außerhalb {1}–{2}", ""},
    {TextId::PhAbfall, "pflegebuch.befund.ph-abfall",
     "pH-Wert {0}: mehr als {1} unter der Erstbefüllung ({2})", ""},
    {TextId::KonzentrationUnter, "pflegebuch.befund.konzentration-unter",
     "Konzentration {0} %: unter dem Soll von {1} % ± {2}", ""},
    {TextId::KonzentrationUeber, "pflegebuch.befund.konzentration-ueber",
     "Konzentration {0} %: über dem Soll von {1} % ± {2}", ""},
    {TextId::SichtpruefungAuffaellig, "pflegebuch.befund.sichtpruefung-auffaellig",
     "Sichtprüfung auffällig", ""},
    {TextId::SichtpruefungAuffaelligBemerkung,
     "pflegebuch.befund.sichtpruefung-auffaellig-bemerkung", "Sichtprüfung auffällig: {0}", ""},
    {TextId::FaelligSeit, "pflegebuch.befund.faellig-seit", "{0} fällig seit {1} Tag",
     "{0} fällig seit {1} Tagen"},
    {TextId::HeuteFaellig, "pflegebuch.befund.heute-faellig", "{0} heute fällig", ""},
    {TextId::NochNieGeprueft, "pflegebuch.befund.noch-nie-geprueft", "{0} noch nie geprüft", ""},
    {TextId::ArtSichtpruefung, "pflegebuch.art.sichtpruefung", "Sichtprüfung", ""},
    {TextId::ArtKonzentration, "pflegebuch.art.konzentration", "Konzentration", ""},
    {TextId::ArtPh, "pflegebuch.art.ph", "pH-Wert", ""},
    {TextId::ArtNitrit, "pflegebuch.art.nitrit", "Nitrit", ""},
    {TextId::KeinJson, "pflegebuch.lesen.kein-json", "kein gültiges JSON (Zeile {0}, Spalte {1})",
     ""},
    {TextId::KeinJsonAmEnde, "pflegebuch.lesen.kein-json-am-ende",
     "kein gültiges JSON: die Datei endet mitten im Dokument", ""},
    {TextId::KeinObjekt, "pflegebuch.lesen.kein-objekt", "muss ein Objekt {…} sein", ""},
    {TextId::KeineListe, "pflegebuch.lesen.keine-liste", "muss eine Liste […] sein", ""},
    {TextId::KeinText, "pflegebuch.lesen.kein-text", "muss ein Text in Anführungszeichen sein", ""},
    {TextId::KeineZahl, "pflegebuch.lesen.keine-zahl", "muss eine Zahl sein", ""},
    {TextId::KeinWahrheitswert, "pflegebuch.lesen.kein-wahrheitswert", "muss true oder false sein",
     ""},
    {TextId::Fehlt, "pflegebuch.lesen.fehlt", "fehlt", ""},
    {TextId::UnbekanntesFeld, "pflegebuch.lesen.unbekanntes-feld", "ist kein Feld dieses Formats",
     ""},
    {TextId::DoppeltesFeld, "pflegebuch.lesen.doppeltes-feld", "steht in diesem Objekt doppelt",
     ""},
    {TextId::FalschesFormat, "pflegebuch.lesen.falsches-format",
     "muss \"kolvaron-pflegebuch\" sein: die Datei ist kein Pflegebuch", ""},
    {TextId::VersionUngueltig, "pflegebuch.lesen.version-ungueltig",
     "muss eine ganze Zahl ab 1 sein", ""},
    {TextId::VersionNeuer, "pflegebuch.lesen.version-neuer",
     "Version {0} ist neuer als dieses Programm (es liest bis Version {1}): bitte Kolvaron "
     "aktualisieren",
     ""},
    {TextId::ZuGross, "pflegebuch.lesen.zu-gross", "zu groß", ""},
    {TextId::NameLaenge, "pflegebuch.lesen.name-laenge", "muss 1 bis 60 Zeichen lang sein", ""},
    {TextId::IdLeer, "pflegebuch.lesen.id-leer", "darf nicht leer sein", ""},
    {TextId::IdDoppelt, "pflegebuch.lesen.id-doppelt", "\"{0}\" steht schon bei {1}", ""},
    {TextId::MaschineFehlt, "pflegebuch.lesen.maschine-fehlt", "keine Maschine hat die id \"{0}\"",
     ""},
    {TextId::ZeitUngueltig, "pflegebuch.lesen.zeit-ungueltig",
     "muss Datum und Uhrzeit mit Abstand zu UTC sein, etwa \"2027-01-04T08:30:00+01:00\"", ""},
    {TextId::GroesserNull, "pflegebuch.lesen.groesser-null", "muss größer als 0 sein", ""},
    {TextId::NichtNegativ, "pflegebuch.lesen.nicht-negativ", "darf nicht negativ sein", ""},
    {TextId::PhBereich, "pflegebuch.lesen.ph-bereich", "muss zwischen 0 und 14 liegen", ""},
    {TextId::PhMinNichtUnterMax, "pflegebuch.lesen.ph-min-max", "muss kleiner als pHMax sein", ""},
    {TextId::FaktorBereich, "pflegebuch.lesen.faktor-bereich",
     "muss größer als 0 und höchstens 10 sein", ""},
    {TextId::BrixBereich, "pflegebuch.lesen.brix-bereich", "muss zwischen 0 und 100 liegen", ""},
    {TextId::GanzeZahlAbEins, "pflegebuch.lesen.ganze-zahl", "muss eine ganze Zahl ab 1 sein", ""},
    {TextId::ZahlZuGross, "pflegebuch.lesen.zahl-zu-gross", "ist zu groß, um damit zu rechnen", ""},
    {TextId::KeinWert, "pflegebuch.lesen.kein-wert",
     "eine Prüfung muss mindestens einen Wert enthalten", ""},
    {TextId::DateiZuGross, "pflegebuch.lesen.datei-zu-gross",
     "Die Datei ist größer als {0} MiB, die Grenze für ein Pflegebuch, und wird nicht gelesen", ""},
});
// Needed beside the order check, which would still pass if entries were missing at the end.
static_assert(Texts.size() == static_cast<std::size_t>(TextId::Count));
// Compares each entry's id with its index. If the entries for ids 1 and 2 were swapped, index 1
// would hold id 2 and the result would be false.
constexpr bool TextsInIdOrder() {
    for (std::size_t i = 0; i < Texts.size(); ++i)
        if (static_cast<std::size_t>(Texts[i].id) != i) return false;
    return true;
}
// With the length check this makes every id below Count a valid index that finds its own text.
static_assert(TextsInIdOrder(), "one entry per id, in the ids' order");

// The German text with its placeholders filled: {k} becomes arguments[k]. count chooses the
// singular or the plural where the text has one.
std::string FillText(TextId id, std::initializer_list<std::string_view> arguments,
                     long long count = 1);

}  // namespace kolvaron::pflegebuch
