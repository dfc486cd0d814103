// The exchange file: the documented example read and written back byte for byte, the reader's
// refusals with their paths, and the times.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Exchange.hpp"

namespace kolvaron::pflegebuch {
namespace {

// The first ```json block of docs/pflegebuch.md: the example users are shown is the one tested.
std::string DocumentedExample() {
    // The macro must expand to a quoted string, because the path is formed by joining adjacent
    // literals at compile time.
    std::ifstream in(KOLVARON_SOURCE_DIR "/docs/pflegebuch.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const auto begin = doc.find("```json\n");
    // 8 is the length of the opening fence with its line break. The search starts behind it, since
    // otherwise it would find the opening fence again instead of the closing one.
    const auto end = doc.find("```", begin + 8);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
    // functions that return void.
    EXPECT_NE(begin, std::string::npos);
    // The fences are cut off, but the line break before the closing one stays in, so the writer's
    // output has to end with it too.
    return doc.substr(begin + 8, end - begin - 8);
}

TEST(PflegebuchFile, TheDocumentedExampleReadsAndWritesBackByteForByte) {
    const std::string example = DocumentedExample();
    const ReadResult read = ReadCareRecord(example);
    // The record exists only if the file was accepted. Stopping here prints the reader's reason
    // and keeps the dereference below from running on an empty optional.
    ASSERT_TRUE(read.record) << read.error.Message();
    const CareRecord& r = *read.record;
    ASSERT_EQ(r.Maschinen.size(), 2u);
    ASSERT_EQ(r.Pruefungen.size(), 3u);
    EXPECT_EQ(r.Maschinen[0].Refraktometerfaktor, 1.2);
    EXPECT_EQ(r.Maschinen[0].pHErstbefuellung, 9.1);
    // A first-fill pH has no default: without one the field is empty, and the rules have no
    // starting value to measure a drop from.
    EXPECT_FALSE(r.Maschinen[1].pHErstbefuellung);
    EXPECT_TRUE(r.Maschinen[1].archiviert);
    EXPECT_EQ(r.Maschinen[1].Name, "Fräse alt");
    const Check& diluted = r.Pruefungen[1];
    // Asserted first because the next two lines look inside the optional reading.
    ASSERT_TRUE(diluted.Refraktometer);
    EXPECT_TRUE(diluted.Refraktometer->verduennt);
    EXPECT_EQ(diluted.Refraktometer->Faktor, 1.2);
    EXPECT_EQ(diluted.Keimzahl, 1000);
    // The time comes back with the offset from the file, not converted to UTC or to the zone of
    // the computer running the test.
    EXPECT_EQ(FormatTime(diluted.Zeitpunkt), "2027-01-02T14:05:00+01:00");
    // This compares the text itself, so field order, spacing, number format and the choice of
    // which fields to write are all fixed by the documented example. Changing the writer means
    // changing the documentation along with it.
    EXPECT_EQ(WriteCareRecord(r), example);
}

// A small valid file; each case below changes one piece of it.
const std::string Valid =
    R"({"Format": "kolvaron-pflegebuch", "Version": 1,
 "Maschinen": [
  {"id": "m1", "Name": "DZ 3", "Behaeltervolumen": 1000, "Sollkonzentration": 5, "geaendert": "2026-12-01T08:00:00+01:00"},
  {"id": "m2", "Name": "FZ 1", "Behaeltervolumen": 400, "Sollkonzentration": 6, "pHMin": 8.4, "pHMax": 9.2, "Intervalle": {"pH": 14}, "geaendert": "2026-12-01T08:00:00+01:00"}],
 "Pruefungen": [
  {"id": "p1", "Maschine": "m1", "Zeitpunkt": "2027-01-04T08:30:00+01:00", "pH": 8.8, "geaendert": "2027-01-04T08:30:00+01:00"},
  {"id": "p2", "Maschine": "m2", "Zeitpunkt": "2027-01-04T09:00:00+01:00", "Refraktometer": {"Ablesung": 3.5}, "Nachfuellung": {"Liter": 100, "Mischkonzentration": 6.5}, "geaendert": "2027-01-04T09:00:00+01:00"}]})";

// Replaces only the first occurrence, so a piece that appears more than once changes the earlier
// record: the Zeitpunkt cases hit p1, not p2. If the piece is not found, the expectation names it
// and replace then throws, so a case that no longer matches the sample cannot pass by leaving the
// file valid.
std::string Changed(std::string_view from, std::string_view to) {
    std::string text = Valid;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(PflegebuchFile, DefaultsWhereAFieldIsMissing) {
    // (Sixty characters, 120 bytes: the limit counts characters.)
    EXPECT_TRUE(
        ReadCareRecord(Changed(R"("DZ 3")",
                               R"("ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜä")"))
            .record);
    // The first machine gives only the required fields, so everything checked on it below comes
    // from the defaults.
    const ReadResult read = ReadCareRecord(Valid);
    ASSERT_TRUE(read.record) << read.error.Message();
    const Machine& m = read.record->Maschinen[0];
    EXPECT_EQ(m.Toleranz, 0.5);
    EXPECT_EQ(m.Refraktometerfaktor, 1);
    EXPECT_EQ(m.pHMin, 8.0);
    EXPECT_EQ(m.pHMax, 9.3);
    // The order is Sichtpruefung, Konzentration, pH, Nitrit: a visual check daily, the other three
    // weekly.
    EXPECT_EQ(m.Intervalle, (Intervals{1, 7, 7, 7}));
    // The second machine names only pH in its Intervalle. A partial object overrides that one
    // interval and leaves the defaults of the others in place.
    EXPECT_EQ(read.record->Maschinen[1].Intervalle, (Intervals{1, 7, 14, 7}));
    EXPECT_FALSE(m.archiviert);
    // A missing number is an empty text, not an absent value, so a null for it further down must
    // give the empty text as well.
    EXPECT_EQ(m.Nummer, "");
    // null says the same as a missing field.
    const ReadResult nulls = ReadCareRecord(Changed(R"("Sollkonzentration": 5,)",
                                                    R"("Sollkonzentration": 5, "Toleranz": null,
        "pHErstbefuellung": null, "Nummer": null, "Intervalle": null, "archiviert": null,)"));
    ASSERT_TRUE(nulls.record) << nulls.error.Message();
    // Comparing the whole machine covers each of the five nulls at once, including the nested
    // Intervalle object, which null resets to its defaults as a unit.
    EXPECT_EQ(nulls.record->Maschinen[0], m);
}

// Each case makes one replacement in the valid file and expects the path of the faulty field and
// the start of the reason. The reader stops at the first fault it meets: the case that turns
// Pruefungen into an object also leaves the outer brace unclosed, but the wrong type is reached
// first and is what gets reported.
TEST(PflegebuchFile, RefusalsNameThePathAndTheReason) {
    const struct {
        std::string_view from, to, path, reason;
    } cases[] = {
        {R"("Name": "DZ 3")", R"("Name": "")", "$.Maschinen[0].Name",
         "muss 1 bis 60 Zeichen lang sein"},
        {R"("Name": "DZ 3")",
         R"("Name": "ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäö")",
         "$.Maschinen[0].Name", "muss 1 bis 60 Zeichen lang sein"},
        {R"("Name": "DZ 3")", R"("Name": 3)", "$.Maschinen[0].Name",
         "muss ein Text in Anführungszeichen sein"},
        {R"("Name": "DZ 3", )", "", "$.Maschinen[0].Name", "fehlt"},
        {R"("Behaeltervolumen": 1000)", R"("Behaeltervolumen": 0)",
         "$.Maschinen[0].Behaeltervolumen", "muss größer als 0 sein"},
        {R"("Behaeltervolumen": 1000)", R"("Behaeltervolumen": "1000")",
         "$.Maschinen[0].Behaeltervolumen", "muss eine Zahl sein"},
        {R"("Behaeltervolumen": 1000)", R"("Behaeltervolumen": 1e39)",
         "$.Maschinen[0].Behaeltervolumen", "ist zu groß, um damit zu rechnen"},
        {R"("Sollkonzentration": 5,)", R"("Sollkonzentration": 5, "Toleranz": -0.1,)",
         "$.Maschinen[0].Toleranz", "darf nicht negativ sein"},
        {R"("Sollkonzentration": 5,)", R"("Sollkonzentration": 5, "Refraktometerfaktor": 10.01,)",
         "$.Maschinen[0].Refraktometerfaktor", "muss größer als 0 und höchstens 10 sein"},
        {R"("Sollkonzentration": 5,)", R"("Sollkonzentration": 5, "Refraktometerfaktor": 0,)",
         "$.Maschinen[0].Refraktometerfaktor", "muss größer als 0 und höchstens 10 sein"},
        {R"("pHMax": 9.2)", R"("pHMax": 8.4)", "$.Maschinen[1].pHMin",
         "muss kleiner als pHMax sein"},
        {R"("pHMax": 9.2)", R"("pHMax": 14.01)", "$.Maschinen[1].pHMax",
         "muss zwischen 0 und 14 liegen"},
        {R"({"pH": 14})", R"({"pH": 0})", "$.Maschinen[1].Intervalle.pH",
         "muss eine ganze Zahl ab 1 sein"},
        {R"({"pH": 14})", R"({"pH": 1.5})", "$.Maschinen[1].Intervalle.pH",
         "muss eine ganze Zahl ab 1 sein"},
        {R"({"pH": 14})", R"({"Ph": 14})", "$.Maschinen[1].Intervalle.Ph",
         "ist kein Feld dieses Formats"},
        {R"({"pH": 14})", R"([14])", "$.Maschinen[1].Intervalle", "muss ein Objekt {…} sein"},
        {R"("Name": "FZ 1")", R"("Name": "FZ 1", "Name": "FZ 2")", "$.Maschinen[1].Name",
         "steht in diesem Objekt doppelt"},
        {R"("id": "m2")", R"("id": "m1")", "$.Maschinen[1].id",
         "\"m1\" steht schon bei $.Maschinen[0]"},
        {R"("id": "p2")", R"("id": "p1")", "$.Pruefungen[1].id",
         "\"p1\" steht schon bei $.Pruefungen[0]"},
        {R"("id": "m1")", R"("id": "")", "$.Maschinen[0].id", "darf nicht leer sein"},
        {R"("Maschine": "m2")", R"("Maschine": "m3")", "$.Pruefungen[1].Maschine",
         "keine Maschine hat die id \"m3\""},
        {R"("pH": 8.8)", R"("pH": 14.5)", "$.Pruefungen[0].pH", "muss zwischen 0 und 14 liegen"},
        {R"("pH": 8.8)", R"("Nitrit": -1)", "$.Pruefungen[0].Nitrit", "darf nicht negativ sein"},
        {R"("pH": 8.8)", R"("Bemerkung": "nur ein Text")", "$.Pruefungen[0]",
         "eine Prüfung muss mindestens einen Wert enthalten"},
        {R"("Zeitpunkt": "2027-01-04T08:30:00+01:00")", R"("Zeitpunkt": "2027-01-04T08:30:00")",
         "$.Pruefungen[0].Zeitpunkt", "muss Datum und Uhrzeit mit Abstand zu UTC sein"},
        {R"("Zeitpunkt": "2027-01-04T08:30:00+01:00")",
         R"("Zeitpunkt": "2027-02-29T08:30:00+01:00")", "$.Pruefungen[0].Zeitpunkt",
         "muss Datum und Uhrzeit mit Abstand zu UTC sein"},
        {R"({"Ablesung": 3.5})", R"({"Faktor": 1.2})", "$.Pruefungen[1].Refraktometer.Ablesung",
         "fehlt"},
        {R"({"Ablesung": 3.5})", R"({"Ablesung": 100.5})", "$.Pruefungen[1].Refraktometer.Ablesung",
         "muss zwischen 0 und 100 liegen"},
        {R"({"Ablesung": 3.5})", R"({"Ablesung": 3.5, "verduennt": "ja"})",
         "$.Pruefungen[1].Refraktometer.verduennt", "muss true oder false sein"},
        {R"("Liter": 100)", R"("Liter": 0)", "$.Pruefungen[1].Nachfuellung.Liter",
         "muss größer als 0 sein"},
        {R"("pH": 8.8)", R"("Sichtpruefung": {"Bemerkung": "Schaum"})",
         "$.Pruefungen[0].Sichtpruefung.auffaellig", "fehlt"},
        {R"("Pruefungen": [)", R"("Pruefungen": {"x": [)", "$.Pruefungen",
         "muss eine Liste […] sein"},
        {R"(, "Version": 1)", "", "$.Version", "fehlt"},
        {R"("Version": 1)", R"("Version": 1.5)", "$.Version", "muss eine ganze Zahl ab 1 sein"},
        {R"("Version": 1)", R"("Version": 2)", "$.Version",
         "Version 2 ist neuer als dieses Programm (es liest bis Version 1): bitte Kolvaron "
         "aktualisieren"},
        {R"("kolvaron-pflegebuch")", R"("tabelle")", "$.Format",
         "muss \"kolvaron-pflegebuch\" sein: die Datei ist kein Pflegebuch"},
        {R"("Version": 1,)", R"("Version": 1, "Bemerkung": "x",)", "$.Bemerkung",
         "ist kein Feld dieses Formats"},
        // Syntax: the place as line and column (in characters), and the path reached.
        {R"("pH": 8.8,)", R"("pH": 8,8,)", "$.Pruefungen[0].pH",
         "kein gültiges JSON (Zeile 6, Spalte"},
        {R"("DZ 3")", "\"DZ\x01 3\"", "$.Maschinen[0].Name",
         "kein gültiges JSON (Zeile 3, Spalte 27)"},
        {R"("DZ 3")", "\"D\xC3\"", "$.Maschinen[0].Name", "kein gültiges JSON (Zeile 3, Spalte"},
        {R"(]})", R"(]}})", "$", "kein gültiges JSON (Zeile 7, Spalte"},
        {R"(]})", "]", "", "kein gültiges JSON: die Datei endet mitten im Dokument"},
    };
    for (const auto& c : cases) {
        const ReadResult read = ReadCareRecord(Changed(c.from, c.to));
        EXPECT_FALSE(read.record) << c.to;
        // The path is compared exactly, while the reason below needs only to start as given. This
        // lets syntax cases leave out the column and whatever follows it.
        EXPECT_EQ(read.error.path, c.path) << c.to;
        EXPECT_TRUE(read.error.reason.starts_with(c.reason)) << c.to << ": " << read.error.reason;
    }
}

// JSON does not order fields: a file may name its Version after its data. The Version (and the
// Format) then decide what is said about a fault in the data before them.
TEST(PflegebuchFile, FormatAndVersionDecideWhereverTheyStand) {
    // The empty Name is a fault that stands before Format and Version, so a reader that reported
    // at once would name it in each of the cases built from this text.
    const std::string data =
        R"("Maschinen": [{"id": "m1", "Name": "", "Behaeltervolumen": 1, "Sollkonzentration": 1, "geaendert": "2027-01-04T08:00:00Z"}], "Pruefungen": [])";
    // With the right Format and Version the empty Name is reported. A newer Version, a foreign
    // Format or a missing Format takes precedence over it, because a fault in the data means
    // little in a file this program is not meant to read. The last case begins with a UTF-8 byte
    // order mark, which is skipped and does not count as a syntax error.
    const struct {
        std::string text, path, reason;
    } cases[] = {
        {"{" + data + R"(, "Version": 1, "Format": "kolvaron-pflegebuch"})", "$.Maschinen[0].Name",
         "muss 1 bis 60"},
        {"{" + data + R"(, "Format": "kolvaron-pflegebuch", "Version": 3})", "$.Version",
         "Version 3 ist neuer"},
        {"{" + data + R"(, "Format": "etwas anderes", "Version": 1})", "$.Format",
         "muss \"kolvaron"},
        {"{" + data + R"(, "Version": 1})", "$.Format", "fehlt"},
        {"[]", "$", "muss ein Objekt"},
        {"", "", "kein gültiges JSON: die Datei endet"},
        {"\xEF\xBB\xBF{" + data + R"(, "Version": 1, "Format": "kolvaron-pflegebuch"})",
         "$.Maschinen[0].Name", "muss 1 bis 60"},
    };
    for (const auto& c : cases) {
        const ReadResult read = ReadCareRecord(c.text);
        EXPECT_FALSE(read.record) << c.text;
        EXPECT_EQ(read.error.path, c.path) << c.text;
        EXPECT_TRUE(read.error.reason.starts_with(c.reason)) << c.text << ": " << read.error.reason;
    }
}

TEST(PflegebuchFile, ALargerTextIsRefusedBeforeReading) {
    // One byte over the limit, and only spaces. Such a text is not valid JSON either, so getting
    // the message about the size shows that the length is checked before parsing.
    std::string text(MaxFileBytes + 1, ' ');
    const ReadResult read = ReadCareRecord(text);
    EXPECT_FALSE(read.record);
    EXPECT_EQ(
        read.error.Message(),
        "Die Datei ist größer als 64 MiB, die Grenze für ein Pflegebuch, und wird nicht gelesen");
}

TEST(PflegebuchFile, TimesReadStrictlyAndWrittenAsRead) {
    // Accepted are a time without seconds, a fraction of up to nine digits, Z or a numeric offset,
    // including quarter hours, and 29 February in a leap year.
    for (const char* text :
         {"2027-01-04T08:30:00+01:00", "2027-01-04T08:30+01:00", "2027-01-04T08:30:00Z",
          "2027-01-04T08:30:00.5-05:00", "2027-01-04T08:30:00.123456789+05:45",
          "2028-02-29T23:59:59-00:00", "0001-01-01T00:00:00+14:00"}) {
        const auto t = ParseTime(text);
        ASSERT_TRUE(t) << text;
        // Writing gives back the same characters: omitted seconds stay omitted, .5 is not padded,
        // and -00:00 does not turn into Z. A time therefore has to keep how it was written, not
        // just its instant.
        EXPECT_EQ(FormatTime(*t), text);
    }
    // Each text breaks one rule: no offset, a space for the T, a one-digit month, hour 24, minute
    // 60, second 60, days and months that do not exist, an offset without a colon or too large, a
    // point without digits, ten digits of fraction, a lowercase z, and a date alone.
    for (const char* text :
         {"2027-01-04T08:30:00", "2027-01-04 08:30:00+01:00", "2027-1-04T08:30:00+01:00",
          "2027-01-04T24:00:00+01:00", "2027-01-04T08:60:00+01:00", "2027-01-04T08:30:60+01:00",
          "2027-02-29T08:30:00+01:00", "2027-13-01T08:30:00+01:00", "2027-01-04T08:30:00+0100",
          "2027-01-04T08:30:00+19:00", "2027-01-04T08:30:00.+01:00",
          "2027-01-04T08:30:00.1234567890+01:00", "2027-01-04T08:30:00z", "2027-01-04"})
        EXPECT_FALSE(ParseTime(text)) << text;
    // The date of a time is the one it writes; its instant is the offset's.
    const Time west = *ParseTime("2027-01-04T23:30:00-05:00");
    // 23:30 at -05:00 is 04:30 UTC on the 5th, and 06:00 at +01:00 is 05:00 UTC, so west comes
    // half an hour before east.
    const Time east = *ParseTime("2027-01-05T06:00:00+01:00");
    // Still the 4th, although the instant already falls on the 5th in UTC. The due dates in the
    // rules count from this written date.
    EXPECT_EQ(west.localDate(), DateFromCivil(2027, 1, 4));
    EXPECT_TRUE(CompareInstants(west, east) < 0);
    EXPECT_EQ(ParseDate("2027-01-04"), DateFromCivil(2027, 1, 4));
    // A date before 1970 must format correctly too, where a day count from the Unix epoch is
    // negative.
    EXPECT_EQ(FormatDate(DateFromCivil(1969, 12, 31)), "1969-12-31");
    EXPECT_FALSE(ParseDate("2027-02-30"));
    // Dates are read only in the ISO order of year, month and day, even though the messages to the
    // user are in German.
    EXPECT_FALSE(ParseDate("04.01.2027"));
}

}  // namespace
}  // namespace kolvaron::pflegebuch
