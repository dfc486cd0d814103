// kolvaron-cli --pflegebuch as a scheduled job sees it: the text and the JSON of a care record's
// findings, the exit statuses, and the messages for a bad file, a missing one and a huge one.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CliRun.hpp"

namespace {

// One machine out of limits on 4 January, one in order, one archived with a Grenzwert.
const QByteArray Record = R"({"Format": "kolvaron-pflegebuch", "Version": 1,
 "Maschinen": [
  {"id": "m1", "Name": "DZ 3", "Nummer": "4711", "Behaeltervolumen": 1000, "Sollkonzentration": 5, "Refraktometerfaktor": 1.2, "pHErstbefuellung": 9.1, "geaendert": "2026-12-01T08:00:00+01:00"},
  {"id": "m2", "Name": "FZ\u001b[2J 1", "Behaeltervolumen": 400, "Sollkonzentration": 6, "Intervalle": {"Sichtpruefung": 7}, "geaendert": "2026-12-01T08:00:00+01:00"},
  {"id": "m3", "Name": "Alt", "Behaeltervolumen": 400, "Sollkonzentration": 6, "archiviert": true, "geaendert": "2026-12-01T08:00:00+01:00"}],
 "Pruefungen": [
  {"id": "p1", "Maschine": "m1", "Zeitpunkt": "2027-01-04T08:30:00+01:00", "Sichtpruefung": {"auffaellig": false}, "Refraktometer": {"Ablesung": 3.5}, "pH": 8.4, "Nitrit": 25, "geaendert": "2027-01-04T08:30:00+01:00"},
  {"id": "p2", "Maschine": "m2", "Zeitpunkt": "2027-01-01T09:00:00+01:00", "Sichtpruefung": {"auffaellig": false}, "Konzentration": 6.8, "pH": 8.8, "Nitrit": 4, "geaendert": "2027-01-01T09:00:00+01:00"},
  {"id": "p3", "Maschine": "m3", "Zeitpunkt": "2027-01-01T09:00:00+01:00", "Nitrit": 40, "geaendert": "2027-01-01T09:00:00+01:00"}]})";

// GoogleTest builds a new fixture object for each test, so each test works in a temporary
// directory of its own and a file name such as pflegebuch.json can be used again without clashes.
class PflegebuchCli : public ::testing::Test {
  protected:
    // Hands back the path in the platform's own separators, as a user would type it. The local
    // QFile is flushed and closed when the function returns, so the tool started afterwards reads
    // the whole content. A failed open is only an EXPECT, because GoogleTest's ASSERT macros need
    // a function returning void.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QDir::toNativeSeparators(path);
    }
    // Removes the directory and what was written into it when the fixture is destroyed, so the
    // paths must not be used after the test.
    QTemporaryDir dir;
};

// The figures follow from Record. For m1 the reading 3.5 times the factor 1.2 gives 4,2 %, below 5
// - 0,5 = 4,5; pH 8,4 lies 0,7 under the first filling's 9,1, more than the 0,5 allowed; nitrite
// 25 exceeds 20. For m2 the 6,8 % lies above 6 + 0,5. The archived m3 does not appear, although
// its nitrite is 40.
TEST_F(PflegebuchCli, TextForAPerson) {
    const CliRun r = Cli({"--locale", "de_DE", "--pflegebuch", Write("pflegebuch.json", Record),
                          "--stichtag", "2027-01-04"});
    EXPECT_EQ(r.status, 4) << r.err.toStdString();
    // The whole text is compared, so column widths, blank lines and the order of the findings
    // (Grenzwert, Warnung, Hinweis) are fixed here too.
    EXPECT_EQ(r.out.toStdString(),
              "Pflegebuch zum 2027-01-04\n"
              "\n"
              "DZ 3 (Nr. 4711): Grenzwert\n"
              "  Sichtprüfung   2027-01-04  unauffällig\n"
              "  Konzentration  2027-01-04  4,2 %\n"
              "  pH-Wert        2027-01-04  8,4\n"
              "  Nitrit         2027-01-04  25 mg/l\n"
              "  Grenzwert: Nitrit 25 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)\n"
              "  Warnung: pH-Wert 8,4: mehr als 0,5 unter der Erstbefüllung (9,1)\n"
              "  Hinweis: Konzentration 4,2 %: unter dem Soll von 5 % ± 0,5\n"
              "           Nachfüllung berechnen: kolvaron-cli 1000 NACHFUELLMENGE 5 4,2\n"
              "\n"
              // The escape sequence in the name reaches no terminal.
              "FZ\\u001B[2J 1: Hinweis\n"
              "  Sichtprüfung   2027-01-01  unauffällig\n"
              "  Konzentration  2027-01-01  6,8 %\n"
              "  pH-Wert        2027-01-01  8,8\n"
              "  Nitrit         2027-01-01  4 mg/l\n"
              "  Hinweis: Konzentration 6,8 %: über dem Soll von 6 % ± 0,5\n"
              "           Nachfüllung berechnen: kolvaron-cli 400 NACHFUELLMENGE 6 6,8\n");
    // Findings are a result, not an error: even with status 4 nothing goes to the error stream.
    EXPECT_TRUE(r.err.isEmpty());
}

// A file name beyond ASCII is found (on Windows by its UTF-16 name).
TEST_F(PflegebuchCli, AFileNameWithUmlautsAndEuro) {
    const CliRun r = Cli({"--pflegebuch", Write("Prüfbuch Halle 3 €.json", Record), "--stichtag",
                          "2027-01-04", "--json"});
    EXPECT_EQ(r.status, 4) << r.err.toStdString();
    // Two of the three machines in Record, since the archived one is left out of the JSON as well.
    EXPECT_EQ(Json(r.out)["Maschinen"].toArray().size(), 2);
}

TEST_F(PflegebuchCli, JsonForAProgram) {
    const QString file = Write("pflegebuch.json", Record);
    // The date is joined to its option with an equals sign here and given as a separate argument
    // in the other tests; both spellings must work.
    const CliRun r =
        Cli({"--pflegebuch", file, "--stichtag=2027-01-04", "--json", "--locale", "en_US"});
    EXPECT_EQ(r.status, 4);
    const QJsonObject o = Json(r.out);
    // QJsonObject returns its keys sorted, so this checks that exactly these keys exist and says
    // nothing about their order in the output.
    EXPECT_EQ(o.keys(), (QStringList{"Maschinen", "Stichtag"}));
    EXPECT_EQ(o["Stichtag"], "2027-01-04");
    const QJsonArray machines = o["Maschinen"].toArray();
    // An ASSERT, because the elements are accessed by index below and a shorter array must end the
    // test first.
    ASSERT_EQ(machines.size(), 2);
    const QJsonObject first = machines[0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{"Befunde", "Name", "Status", "id"}));
    EXPECT_EQ(first["id"], "m1");
    EXPECT_EQ(first["Status"], "Grenzwert");
    const QJsonArray findings = first["Befunde"].toArray();
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0].toObject().keys(), (QStringList{"Art", "Pruefung", "Text"}));
    EXPECT_EQ(findings[0]["Art"], "Grenzwert");
    EXPECT_EQ(findings[0]["Pruefung"], "Nitrit");
    EXPECT_EQ(findings[1]["Pruefung"], "pH");
    // Figures in the regional format, here English.
    EXPECT_EQ(findings[2]["Text"], "Konzentration 4.2 %: unter dem Soll von 5 % ± 0.5");
    // After parsing, the name holds the real escape character again, unlike the text output, which
    // spells it out as visible characters.
    EXPECT_EQ(machines[1]["Name"], "FZ\u001b[2J 1");
    EXPECT_EQ(machines[1]["Status"], "Hinweis");
}

// 0 for "in Ordnung" and "Hinweis" only, 4 as soon as one machine has a Warnung: three days
// later the checks of m2 are due.
TEST_F(PflegebuchCli, ExitStatusForAScheduledJob) {
    // Without the nitrite of 25 and the pH of the first filling, m1 keeps only its concentration
    // Hinweis, as m2 does, hence status 0. A replace() that finds nothing changes nothing and
    // reports nothing, so these search texts must follow any edit of Record. The second one takes
    // its comma along to keep the JSON valid.
    QByteArray inOrder = Record;
    inOrder.replace(R"("Nitrit": 25)", R"("Nitrit": 5)");
    inOrder.replace(R"("pHErstbefuellung": 9.1, )", "");
    const QString file = Write("ok.json", inOrder);
    EXPECT_EQ(Cli({"--pflegebuch", file, "--stichtag", "2027-01-04"}).status, 0);
    // m2 has an interval of 7 days for the visual check, last done on 1 January: due on the 8th,
    // so one day overdue on the 9th.
    const CliRun later = Cli({"--pflegebuch", file, "--stichtag", "2027-01-09", "--json"});
    EXPECT_EQ(later.status, 4);
    EXPECT_EQ(Json(later.out)["Maschinen"][1]["Befunde"][0]["Text"],
              "Sichtprüfung fällig seit 1 Tag");
    // Without --stichtag: today, the machine's local date.
    const CliRun today = Cli({"--pflegebuch", file, "--json"});
    // Only the date is compared, since which checks are due, and with them the status, depends on
    // the day the test runs.
    EXPECT_EQ(Json(today.out)["Stichtag"], QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(PflegebuchCli, BadFilesAndBadCalls) {
    QByteArray bad = Record;
    // This pH belongs to p2, the second entry, which the message names as index 1 because its path
    // counts from 0.
    bad.replace(R"("pH": 8.8)", R"("pH": 15)");
    // The rows show three kinds of failure: 65 for content that is refused, 74 for a path that
    // cannot be read, 64 for a wrong call. No x.json is ever created, so a 64 in those rows also
    // shows that the arguments are checked before the file is opened.
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{"--pflegebuch", Write("bad.json", bad)},
         65,
         "bad.json\": $.Pruefungen[1].pH: muss zwischen 0 und 14 liegen\n"},
        {{"--pflegebuch", Write("cut.json", Record.left(100))},
         65,
         "kein gültiges JSON: die Datei endet mitten im Dokument\n"},
        {{"--pflegebuch", Write("other.json", R"({"Format": "x"})")},
         65,
         "$.Format: muss \"kolvaron-pflegebuch\" sein"},
        {{"--pflegebuch", dir.filePath("missing.json")}, 74, "kann nicht gelesen werden: "},
        {{"--pflegebuch", dir.path()}, 74, "kann nicht gelesen werden: "},
        {{"--pflegebuch"}, 64, "--pflegebuch braucht eine Datei"},
        {{"--pflegebuch", "x.json", "--stichtag", "4.1.2027"},
         64,
         "--stichtag erwartet ein Datum JJJJ-MM-TT, erhalten: \"4.1.2027\""},
        {{"--pflegebuch", "x.json", "--stichtag", "2027-02-29"}, 64, "--stichtag erwartet"},
        {{"--stichtag", "2027-01-04", "1000", "200", "8", "7"},
         64,
         "--stichtag gilt nur mit --pflegebuch"},
        {{"--pflegebuch", "x.json", "1000"}, 64, "--pflegebuch nimmt keine Eingaben"},
        {{"--pflegebuch", "x.json", "--batch"}, 64, "--pflegebuch nimmt keine Eingaben"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        // Only a fragment is looked for, as the full message can contain the temporary path, which
        // differs from run to run.
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// A file of 100 MB is refused before it is read: it is made sparse here, so nothing is written.
TEST_F(PflegebuchCli, AHugeFileIsRefusedWithAClearMessage) {
    const QString path = dir.filePath("huge.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 100 000 000 bytes, well over the limit of 64 MiB, which is 67 108 864 bytes.
    ASSERT_TRUE(file.resize(100 * 1000 * 1000));
    file.close();
    const CliRun r = Cli({"--pflegebuch", QDir::toNativeSeparators(path)});
    // The same status as for malformed content, not the 74 of a file that cannot be read.
    EXPECT_EQ(r.status, 65);
    EXPECT_TRUE(r.err.endsWith(
        "huge.json\": Die Datei ist größer als 64 MiB, die Grenze für ein Pflegebuch, und wird "
        "nicht gelesen\n"))
        << r.err.toStdString();
}

// The last fragment contains a line break, so wrapping that help paragraph differently fails this
// test even if the words stay.
TEST_F(PflegebuchCli, TheHelpDescribesIt) {
    const CliRun r = Cli({"--help"});
    for (const char* text : {"[OPTIONEN] --pflegebuch DATEI [--stichtag JJJJ-MM-TT]",
                             "--stichtag JJJJ-MM-TT", "4 eine mit\nWarnung oder Grenzwert"})
        EXPECT_TRUE(r.out.contains(text)) << text;
}

}  // namespace
