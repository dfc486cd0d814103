// kolvaron-cli --sprache: the texts in the chosen language, as the catalogue has them, the JSON
// names and range names and the numbers as in German; German without it, whatever LANG says.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QStringList>
#include <string>

#include "Catalogue.hpp"
#include "CliRun.hpp"

using namespace kolvaron;

namespace {

// The loops below run once for each of these; German is left out because its output is what the
// others are compared with.
const Language Translated[] = {Language::en, Language::tr, Language::pl, Language::ro};

// Only the pointer reaches fromUtf8, which reads up to a null byte, so the text behind
// LanguageCode has to end in one.
QString Code(Language language) { return QString::fromUtf8(LanguageCode(language).data()); }

// The newline ties the match to the end of the printed line, so extra text after the catalogue's
// wording would not pass.
std::string Line(TextId id, const char* value, Language language) {
    return Formatted(id, {{"Wert", value}}, language) + "\n";
}

TEST(CliLanguage, AnswersPlanAndMessagesInEachLanguage) {
    for (const Language language : Translated) {
        SCOPED_TRACE(LanguageCode(language));
        const QString code = Code(language);
        // The 35 expected below agrees with 900 parts at 5 and 100 new parts making 1000 at 8:
        // (1000 * 8 - 900 * 5) / 100. The locale is set apart from the language, so "6,2" keeps
        // its comma in each of them.
        CliRun r = Cli({"--sprache", code, "--locale", "de_DE", "--plan", "1000", "100", "8", "5"});
        EXPECT_EQ(r.status, 0);
        const std::string out = r.out.toStdString();
        // Each line is searched for on its own, so their order is not checked. The 4 given to
        // FormattedPlural selects the plural form while "Runden" fills the text, so the two must
        // agree.
        for (const std::string& line :
             {Line(TextId::Cli_Result_Mischung, "35", language),
              Line(TextId::Cli_Result_Menge, "100", language),
              Line(TextId::Cli_Result_Anmischdauer, "6,2", language),
              Formatted(TextId::Cli_Result_Warning,
                        {{"Text", Text(TextId::Warning_HighConcentration, language)}}, language) +
                  "\n",
              FormattedPlural(TextId::Plan_Reached, 4, {{"Runden", "4"}}, language) + "\n"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;

        // An empty fourth value is an input error: status 1 and the bare message, where the usage
        // errors below give 64 and a "kolvaron-cli: " prefix.
        r = Cli({"--sprache", code, "--locale", "de_DE", "1000", "100", "8", ""});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.toStdString(),
                  std::string(Text(TextId::Input_Measured_Empty, language)) + "\n");

        // A message with a placeholder that is itself a text of the core's.
        r = Cli({"--locale", "de_DE", "--refraktometer", "1.000,5", "--sprache=" + code, "1", "1",
                 "1", "1"});
        EXPECT_EQ(r.status, 64);
        const std::string refusal =
            Formatted(TextId::Refractometer_FactorGrouped,
                      {{"Dezimaltrennzeichen", ","}, {"Beispiel", "1,5"}}, language);
        // rfind with position 0 can match only at the start, which makes this a prefix test; more
        // text may follow the refusal.
        EXPECT_EQ(r.err.toStdString().rfind("kolvaron-cli: " + refusal, 0), 0U)
            << r.err.toStdString();

        // Messages about options standing before --sprache are in its language too.
        r = Cli({"--unbekannt", "--sprache", code});
        EXPECT_EQ(r.status, 64);
        EXPECT_TRUE(r.err.toStdString().starts_with(
            "kolvaron-cli: " +
            Formatted(TextId::Cli_Usage_UnknownOption, {{"Option", "\"--unbekannt\""}}, language)))
            << r.err.toStdString();

        // One input line with two tab-separated fields gives line number 1 and count 2 in the
        // message.
        r = Cli({"--sprache", code, "--batch", "--locale", "de_DE"}, "1\t2\n");
        EXPECT_EQ(Json(r.out)["Zeilenfehler"].toString().toStdString(),
                  Formatted(TextId::Batch_FieldCount, {{"Zeile", "1"}, {"Anzahl", "2"}}, language));

        r = Cli({"--sprache", code, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.toStdString().starts_with(Text(TextId::Cli_Help_Synopsis, language)));
        // Decoding comes before measuring: size() then counts UTF-16 units, so a letter such as
        // "ş" counts once and not as its two UTF-8 bytes.
        for (const QString& line : QString::fromUtf8(r.out).split('\n'))
            EXPECT_LE(line.size(), 80) << line.toStdString();
    }
}

TEST(CliLanguage, JsonNamesRangesAndNumbersStayTheSame) {
    // With 20 in place of 8 the same arithmetic gives 155, more than a percentage can be, which
    // brings about the range name and the warning checked below.
    const QStringList args{"--locale", "de_DE", "--json", "--plan", "1000", "100", "20", "5"};
    const QJsonObject german = Json(Cli(args).out);
    for (const Language language : Translated) {
        SCOPED_TRACE(LanguageCode(language));
        QJsonObject other = Json(Cli(QStringList{"--sprache", Code(language)} + args).out);
        EXPECT_EQ(other.keys(), german.keys());
        EXPECT_EQ(other["Konzentrationsbereich"], "AboveMaximum");
        EXPECT_EQ(other["Plan"], german["Plan"]);
        EXPECT_EQ(other["Warnungen"].toArray().first().toString().toStdString(),
                  Text(TextId::Warning_HighConcentration, language));
        // The warnings are the one part allowed to differ. Once checked, they are replaced by the
        // German ones, so the comparison of whole objects catches any other difference.
        other["Warnungen"] = german["Warnungen"];
        EXPECT_EQ(other, german);

        // The second value is no number: the message is translated, but the field keeps its German
        // name as an identifier.
        const QJsonObject failed =
            Json(Cli({"--sprache", Code(language), "--json", "1000", "x", "8", "5"}).out);
        const QJsonObject failure = failed["Eingabefehler"].toObject();
        EXPECT_EQ(failure["field"], "tfNachfüllmenge");
        EXPECT_EQ(failure["message"].toString().toStdString(),
                  Text(TextId::Input_Refill_NotANumber, language));
    }
}

TEST(CliLanguage, GermanUnlessChosenWhateverTheEnvironmentSays) {
    const QStringList args{"--locale", "de_DE", "--plan", "1000", "100", "8", "5"};
    const CliRun german = Cli(args);
    // Literal text anchors the reference run; without it, the comparisons below would also hold if
    // all runs shared a wrong language.
    EXPECT_TRUE(german.out.startsWith("Mischung: 35 %\nMenge: 100 L\n"));
    for (const char* lang : {"en_US.UTF-8", "tr_TR.UTF-8", "pl_PL.UTF-8", "ro_RO.UTF-8"}) {
        EXPECT_EQ(Cli(args, {}, lang).out, german.out) << lang;
        EXPECT_EQ(Cli(QStringList{"--sprache", "de"} + args, {}, lang).out, german.out) << lang;
    }
    // A locale name is refused, not shortened to "tr", and as no language has been chosen by then,
    // the refusal is in German.
    CliRun r = Cli({"--sprache", "tr_TR", "1", "1", "1", "1"});
    EXPECT_EQ(r.status, 64);
    EXPECT_TRUE(r.err.startsWith(
        "kolvaron-cli: unbekannte Sprache \"tr_TR\": erwartet de, en, tr, pl oder ro\n"))
        << r.err.toStdString();
    // The four values are complete, so the option left without its value is what fails.
    r = Cli({"1", "1", "1", "1", "--sprache"});
    EXPECT_EQ(r.status, 64);
    EXPECT_TRUE(r.err.startsWith("kolvaron-cli: --sprache braucht eine Sprache\n"))
        << r.err.toStdString();
}

}  // namespace
