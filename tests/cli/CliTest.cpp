// kolvaron-cli as a script sees it: exit statuses, text and JSON output, and the batch mode.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CliRun.hpp"

namespace {

TEST(Cli, FirstWorkedExampleAsJson) {
    const CliRun r = Cli({"--locale", "de_DE", "--json", "1000", "200", "8", "7"});
    EXPECT_EQ(r.status, 0);
    const QJsonObject o = Json(r.out);
    EXPECT_EQ(o.keys(), (QStringList{"Anmischdauer", "Gesamtmenge", "Konzentrationsbereich",
                                     "Konzentratmenge", "Mischkonzentration", "Ueberlauf",
                                     "Warnungen", "Wassermenge"}));
    EXPECT_EQ(o["Mischkonzentration"], "12");
    EXPECT_EQ(o["Konzentrationsbereich"], "InRange");
    EXPECT_EQ(o["Konzentratmenge"], "24");
    EXPECT_EQ(o["Wassermenge"], "176");
    EXPECT_EQ(o["Ueberlauf"], false);
    EXPECT_EQ(o["Gesamtmenge"], "200");
    EXPECT_EQ(o["Anmischdauer"], "12,5");
    EXPECT_TRUE(o["Warnungen"].toArray().isEmpty());
}

TEST(Cli, TextOutputInTheWindowsOrder) {
    const CliRun r = Cli({"1000", "200", "8", "7"}, {}, "de_DE.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.toStdString(),
              "Mischung: 12 %\nMenge: 200 L\nBenötigte Wassermenge: 176 L\n"
              "Benötigte Konzentratmenge: 24 L\nDurchschnittliche Anmischdauer: 12,5 min\n");
}

// A capacity of eight integer digits and a fraction: every digit counts (read as 1 000 000 it
// would be a tank too small for the refill).
TEST(Cli, ATankOfEightDigitsWithAFraction) {
    const CliRun r = Cli({"--locale", "de_DE", "10000000,5", "2000000", "5", "3"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              "Mischung: 13 %\nMenge: 2000000 L\nBenötigte Wassermenge: 1740000 L\n"
              "Benötigte Konzentratmenge: 260000 L\nDurchschnittliche Anmischdauer: 125000 min\n");
}

TEST(Cli, SeparatorsFollowTheRegionalSettings) {
    EXPECT_EQ(Json(Cli({"--json", "500", "80", "6", "5.2"}, {}, "en_US.UTF-8").out)["Wassermenge"],
              "71.84");
    EXPECT_EQ(Json(Cli({"--json", "500", "80", "6", "5,2"}, {}, "de_DE.UTF-8").out)["Wassermenge"],
              "71,84");
    // --locale wins over the environment.
    EXPECT_EQ(Json(Cli({"--json", "--locale", "de_CH", "1\u2019000", "12.5", "8", "7"})
                       .out)["Gesamtmenge"],
              "12");
}

// Where the region groups with a character no keyboard has, its ASCII look-alike reads too;
// elsewhere it stays a wrong input (status 1), and the answer keeps the region's format.
TEST(Cli, TypedLookAlikesOfGroupingSeparators) {
    const struct {
        const char* locale;
        const char* volume;
        int status;
    } rows[] = {{"de_CH", "1'000", 0}, {"de_CH", "1 000", 1}, {"fr_FR", "1 000", 0},
                {"fr_FR", "1'000", 1}, {"de_AT", "1 000", 0}, {"de_DE", "1'000", 1},
                {"de_DE", "1 000", 1}, {"en_US", "1'000", 1}, {"en_US", "1 000", 1}};
    for (const auto& row : rows) {
        const bool comma = QByteArray(row.locale) != "de_CH" && QByteArray(row.locale) != "en_US";
        const CliRun r =
            Cli({"--json", "--locale", row.locale, row.volume, "1000", "8", comma ? "7,5" : "7.5"});
        EXPECT_EQ(r.status, row.status) << row.locale << " " << row.volume;
        if (row.status == 0) {
            EXPECT_EQ(Json(r.out)["Gesamtmenge"], "1000") << row.locale;
            EXPECT_EQ(Json(r.out)["Anmischdauer"], comma ? "62,5" : "62.5") << row.locale;
        }
    }
}

TEST(Cli, WarningsInOrderAndOverflow) {
    const CliRun high = Cli({"--locale", "de_DE", "--json", "1000", "100", "6,1", "5"});
    EXPECT_EQ(high.status, 0);
    EXPECT_EQ(Json(high.out)["Warnungen"].toArray().size(), 1);

    // A high K and an overflow: range warning first, overflow last, no whole litres or time.
    const CliRun both = Cli({"--locale", "de_DE", "--json", "10", "20", "50", "0"});
    EXPECT_EQ(both.status, 3);
    const QJsonObject o = Json(both.out);
    EXPECT_EQ(o["Ueberlauf"], true);
    EXPECT_TRUE(o["Gesamtmenge"].isNull());
    EXPECT_TRUE(o["Anmischdauer"].isNull());
    const QJsonArray w = o["Warnungen"].toArray();
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].toString().startsWith("Die gewünschte Konzentration kann mit dem Tavelo 3"));
    EXPECT_TRUE(w[1].toString().startsWith("Überlaufgefahr!"));

    const CliRun text = Cli({"--locale", "de_DE", "100", "150", "8", "7"});
    EXPECT_EQ(text.status, 3);
    EXPECT_FALSE(text.out.contains("Menge: "));
    EXPECT_TRUE(
        text.out.endsWith("Warnung: Überlaufgefahr! Das Behältervolumen ist für Ihre "
                          "gewünschte Nachfüllmenge zu gering! Bitte korrigieren Sie Ihre "
                          "Eingabe\n"));
}

TEST(Cli, FailuresAndTheirExitStatuses) {
    const CliRun empty = Cli({"--json", "", "1", "2", "3"});
    EXPECT_EQ(empty.status, 1);
    const QJsonObject e = Json(empty.out)["Eingabefehler"].toObject();
    EXPECT_EQ(e["field"], "tfBehälter");
    EXPECT_EQ(e["failure"], "Empty");
    EXPECT_EQ(e["message"], "Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!");

    const CliRun letters = Cli({"1", "2", "drei", "4"}, {}, "de_DE.UTF-8");
    EXPECT_EQ(letters.status, 1);
    EXPECT_TRUE(letters.out.isEmpty());
    EXPECT_EQ(letters.err, "Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!\n");

    const CliRun zero = Cli({"--json", "1000", "0", "8", "7"});
    EXPECT_EQ(zero.status, 2);
    EXPECT_TRUE(Json(zero.out)["Rechenfehler"].toString().contains("Nachfüllmenge"));

    const CliRun huge = Cli({"1000", "1E+39", "8", "7"});
    EXPECT_EQ(huge.status, 2);
    EXPECT_TRUE(huge.err.contains("Nachfüllmenge"));

    // Negative numbers are inputs, not options.
    EXPECT_EQ(Cli({"1000", "100", "8", "-7"}).status, 0);

    for (const QStringList& usage :
         {QStringList{"1", "2", "3"}, QStringList{"--frob", "1", "2", "3", "4"},
          QStringList{"--locale"}, QStringList{"--locale", "xx_QQ", "1", "2", "3", "4"},
          QStringList{"--batch", "1"}}) {
        const CliRun r = Cli(usage);
        EXPECT_EQ(r.status, 64) << usage.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Aufruf:"));
    }
}

TEST(Cli, HostileTextsGetAMessageNotACrash) {
    const QString digits(10000, '9');
    EXPECT_EQ(Cli({digits, "1", "2", "3"}).status, 2);
    EXPECT_EQ(Cli({"1E999999999999", "1", "2", "3"}).status, 2);
    EXPECT_EQ(Cli({"1000", "1", "1E-50", "3"}).status, 0);
    EXPECT_EQ(Cli({"   ", "1", "2", "3"}).status, 1);
    EXPECT_EQ(Cli({"\x01\x7f", "1", "2", "3"}).status, 1);
    // Invalid UTF-8 through the batch mode, where bytes arrive unchanged.
    const CliRun r = Cli({"--batch"}, "\xff\xfe\t1\t2\t3\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Json(r.out)["Eingabefehler"].toObject()["failure"], "NotANumber");
}

TEST(Cli, BatchWritesOneLinePerLineAndNeverStops) {
    const CliRun r = Cli({"--batch", "--locale", "de_DE"},
                         "1000\t200\t8\t7\n1\t2\n\n1000\t0\t8\t7\n100\t150\t8\t7\r\n,5\t0,5\t1\t1");
    EXPECT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(Json(lines[0])["Anmischdauer"], "12,5");
    EXPECT_TRUE(Json(lines[1])["Zeilenfehler"].toString().startsWith("Zeile 2:"));
    EXPECT_TRUE(Json(lines[2])["Zeilenfehler"].toString().startsWith("Zeile 3:"));
    EXPECT_TRUE(Json(lines[3]).contains("Rechenfehler"));
    EXPECT_EQ(Json(lines[4])["Ueberlauf"], true);
    EXPECT_EQ(Json(lines[5])["Mischkonzentration"], "1");
}

// Only exactly four fields are a calculation: one too many (a fifth value, or a stray tab at
// the end of a complete line) is a line error naming the count, never the first four computed.
TEST(Cli, BatchLinesWithMoreOrFewerThanFourFieldsGetALineError) {
    const struct {
        const char* line;
        int found;
    } cases[] = {{"1000\t200\t8\t7\t5", 5},  {"1000\t200\t8\t7\t", 5}, {"1000\t200\t8\t7\t5\t6", 6},
                 {"1000\t200\t8\t7\t\t", 6}, {"\t1000\t200\t8\t7", 5}, {"1000\t200\t8", 3}};
    for (const auto& c : cases) {
        const CliRun r =
            Cli({"--batch", "--locale", "de_DE"}, QByteArray(c.line) + "\n1000\t200\t8\t7\n");
        EXPECT_EQ(r.status, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2) << c.line;
        EXPECT_EQ(Json(lines[0]).keys(), QStringList{"Zeilenfehler"}) << c.line;
        EXPECT_EQ(
            Json(lines[0])["Zeilenfehler"].toString(),
            QString("Zeile 1: vier durch Tabulatoren getrennte Eingaben erwartet, gefunden: %1")
                .arg(c.found))
            << c.line;
        EXPECT_EQ(Json(lines[1])["Anmischdauer"], "12,5");
    }
}

// A failed write or read is a failure of its own, 74, with a German message on standard error;
// every kind of run, the help and the version included.
// Lines up to 64 KiB are taken, longer ones answered with a Zeilenfehler, and every line after
// them is still answered.
TEST(Cli, BatchLinesLongerThanTheCapGetALineError) {
    const QByteArray cap(65536, 'x');
    struct Case {
        QByteArray line;
        const char* answer;  // the start of the Zeilenfehler
    } cases[] = {
        {cap, "Zeile 2: vier durch Tabulatoren getrennte Eingaben erwartet, gefunden: 1"},
        {cap + "\r", "Zeile 2: vier durch Tabulatoren getrennte Eingaben erwartet, gefunden: 1"},
        {cap + "x", "Zeile 2: 65537 Bytes lang, erlaubt sind höchstens 65536 Bytes"},
        {cap + "x\r", "Zeile 2: 65537 Bytes lang"},
        {QByteArray(3'000'000, '\t'), "Zeile 2: 3000000 Bytes lang"},
    };
    for (const Case& c : cases) {
        for (const char* end : {"\n", ""}) {  // the last line may lack its line end
            const QByteArray input = "1\t2\n" + c.line + "\n1000\t200\t8\t7\n" + c.line + end;
            const CliRun r = Cli({"--batch"}, input);
            EXPECT_EQ(r.status, 0);
            const QList<QByteArray> lines = r.out.split('\n');
            ASSERT_EQ(lines.size(), 5) << c.answer;
            EXPECT_TRUE(Json(lines[0])["Zeilenfehler"].toString().startsWith("Zeile 1:"));
            EXPECT_TRUE(Json(lines[1])["Zeilenfehler"].toString().startsWith(c.answer))
                << lines[1].toStdString();
            EXPECT_EQ(Json(lines[2])["Gesamtmenge"], "200");
            const QString last = Json(lines[3])["Zeilenfehler"].toString();
            EXPECT_TRUE(last.startsWith(QString(c.answer).replace("Zeile 2", "Zeile 4")))
                << last.toStdString();
            EXPECT_TRUE(lines[4].isEmpty());
        }
    }
}

// As a co-process: each answer comes as soon as its line is in, not when the input ends.
TEST(Cli, BatchAnswersEachLineWhileTheInputStaysOpen) {
    QProcess p;
    p.start(KOLVARON_CLI, {"--batch", "--locale", "de_DE"});
    ASSERT_TRUE(p.waitForStarted());
    for (const char* line : {"1000\t200\t8\t7\n", "1\t2\n", "100\t150\t8\t7\n"}) {
        p.write(line);
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {
        }
        ASSERT_TRUE(p.canReadLine()) << "no answer to " << line;
        EXPECT_EQ(p.readLine().count('\n'), 1);
    }
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

// Without --locale the variables decide as they do for the desktop program: LC_ALL, then
// LC_NUMERIC, then LANG (an empty one counts as unset); C's format when none is set or the name
// is unknown. The grouped capacity is written with the region's own grouping separator.
TEST(Cli, TheLocaleVariablesInTheirOrder) {
    const struct {
        const char* label;
        QStringList variables;
        const char* volume;  // 1000, grouped as the region groups
        const char* water;   // Wassermenge of 500 80 6 5,2
    } rows[] = {
        {"LANG", {"LANG=de_DE.UTF-8"}, "1.000", "71,84"},
        {"LC_ALL over LANG", {"LANG=en_US.UTF-8", "LC_ALL=de_CH.UTF-8"}, "1\u2019000", "71.84"},
        {"LC_NUMERIC over LANG",
         {"LANG=en_US.UTF-8", "LC_NUMERIC=de_AT.UTF-8"},
         "1\u00a0000",
         "71,84"},
        {"LC_ALL over LC_NUMERIC", {"LC_NUMERIC=de_DE.UTF-8", "LC_ALL=C"}, "1,000", "71.84"},
        {"empty LC_ALL", {"LANG=de_DE.UTF-8", "LC_ALL="}, "1.000", "71,84"},
        {"language alone", {"LANG=de"}, "1.000", "71,84"},
        {"a region glibc has not generated", {"LANG=es_419.UTF-8"}, "1,000", "71.84"},
        {"unknown", {"LANG=xx_QQ.UTF-8"}, "1,000", "71.84"},
        {"none", {}, "1,000", "71.84"},
    };
    for (const auto& row : rows) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"}) env.remove(name);
        for (const QString& assignment : row.variables)
            env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        const bool comma = QByteArray(row.water).contains(',');
        for (const QStringList& args :
             {QStringList{"--json", "500", "80", "6", comma ? "5,2" : "5.2"},
              QStringList{"--json", QString::fromUtf8(row.volume), "200", "8", "7"}}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(KOLVARON_CLI, args);
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), 0) << row.label << ": " << args.join(' ').toStdString();
            const QJsonObject o = Json(p.readAllStandardOutput());
            if (args[1] == "500")
                EXPECT_EQ(o["Wassermenge"], row.water) << row.label;
            else
                EXPECT_EQ(o["Gesamtmenge"], "200") << row.label;
        }
    }
}

// --locale takes the names LANG takes, and Windows' de-CH beside de_CH, and nothing else.
TEST(Cli, RegionalNamesAsTheEnvironmentTakesThem) {
    const struct {
        const char* name;
        const char* water;  // Wassermenge of 500 80 6 5,2 in that region's format
    } accepted[] = {{"de_DE", "71,84"},
                    {"de_DE.UTF-8", "71,84"},
                    {"de_DE.UTF-8@euro", "71,84"},
                    {"de_DE@euro", "71,84"},
                    {"de", "71,84"},
                    {"de_CH.utf8", "71.84"},
                    {"de-CH", "71.84"},
                    {"de-DE", "71,84"},
                    {"de-AT.UTF-8", "71,84"},
                    {"en_US.ISO-8859-1", "71.84"},
                    {"es_419", "71.84"},
                    {"C", "71.84"},
                    {"C.UTF-8", "71.84"},
                    {"POSIX", "71.84"}};
    for (const auto& a : accepted) {
        const bool comma = QByteArray(a.water).contains(',');
        const CliRun r =
            Cli({"--json", "--locale", a.name, "500", "80", "6", comma ? "5,2" : "5.2"});
        EXPECT_EQ(r.status, 0) << a.name << ": " << r.err.toStdString();
        EXPECT_EQ(Json(r.out)["Wassermenge"], a.water) << a.name;
    }

    const QString refused[] = {"de_DE/../../etc/passwd",
                               "de_DE" + QString(100000, 'a'),
                               "de-",
                               "de_-CH",
                               "de-C-H",
                               "de_DE.",
                               "de_DE@",
                               "de_DE.UTF-8/x",
                               "de_D",
                               "d",
                               "deutsch",
                               "",
                               "de_DE\n",
                               " de_DE",
                               "../de_DE",
                               "C_DE",
                               "xx_QQ"};
    for (const QString& name : refused) {
        const CliRun r = Cli({"--locale", name, "1", "2", "3", "4"});
        EXPECT_EQ(r.status, 64) << name.left(40).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_LT(r.err.size(), 2000) << "the refused name is shortened";
    }

    // Control and bidi characters in a refused name are shown escaped, never raw.
    const CliRun r = Cli({"--locale", "de\x1b[2J_DE\u202e\u0085", "1", "2", "3", "4"});
    EXPECT_EQ(r.status, 64);
    EXPECT_TRUE(r.err.contains(R"("de\u001B[2J_DE\u202E\u0085")")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains('\x1b'));
    EXPECT_FALSE(r.err.contains("\u202e"));
    // DEL and the C1 controls (U+009B is a terminal's one-character CSI) likewise.
    const CliRun c1 = Cli({"--locale", "de\x7f_DE\u009b2J\u0080", "1", "2", "3", "4"});
    EXPECT_EQ(c1.status, 64);
    EXPECT_TRUE(c1.err.contains(R"("de\u007F_DE\u009B2J\u0080")")) << c1.err.toStdString();
    EXPECT_FALSE(c1.err.contains('\x7f'));
    EXPECT_FALSE(c1.err.contains("\u009b"));
}

// --plan adds the plan to every kind of answer: text, one JSON object, and each batch line.
TEST(Cli, PlanInEveryMode) {
    const QStringList low = {"1000", "100", "5", "5,6"};
    const CliRun text = Cli(QStringList{"--locale", "de_DE", "--plan"} + low);
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.endsWith(
        "Warnung: Die gewünschte Konzentration kann unter Berücksichtigung einer zu "
        "empfehlenden Zugabekonzentration nicht erreicht werden! Wir empfehlen eine Senkung der "
        "Konzentration über mehrere Anmischvorgänge mit 1%!\n"
        "Statt einer Nachfüllung mit 0,5 %: zuerst 17 L ablassen, dann mit 0,5 % anmischen.\n"
        "Schneller in einem Schritt: zuerst 17 L ablassen, dann 117 L mit 0,5 % anmischen "
        "(0,58 L Konzentrat, 116,42 L Wasser)\n"
        "1. Anmischvorgang (jetzt): 100 L mit 1 % anmischen (1 L Konzentrat, 99 L Wasser); "
        "danach etwa 5,1 % im Behälter\n"
        "2. Anmischvorgang (wenn wieder 100 L fehlen; vorher neu messen): 100 L mit 3,7 % "
        "anmischen (3,7 L Konzentrat, 96,3 L Wasser); danach etwa 5 % im Behälter\n"
        "Die Sollkonzentration ist nach 2 Anmischvorgängen erreicht.\n"
        "Nach dem Anmischen mit dem Refraktometer nachmessen.\n"))
        << text.out.toStdString();

    const CliRun json = Cli(QStringList{"--locale", "de_DE", "--plan", "--json"} + low);
    const QJsonObject plan = Json(json.out)["Plan"].toObject();
    EXPECT_EQ(plan.keys(), (QStringList{"Ablassen", "Runden", "erreicht"}));
    EXPECT_EQ(plan["Runden"].toArray().size(), 2);
    EXPECT_EQ(plan["Runden"].toArray()[0].toObject()["Konzentration"], "5,14");
    EXPECT_EQ(plan["erreicht"], true);
    EXPECT_EQ(plan["Ablassen"].toObject()["Liter"], "17");

    // Batch: the plan on each result line, null where none is needed, none on error lines; the
    // same line as the single --json call gives.
    const CliRun batch = Cli({"--batch", "--locale", "de_DE", "--plan"},
                             "1000\t100\t5\t5,6\n1000\t200\t8\t7\n1000\t0\t8\t7\n1\t2\n");
    EXPECT_EQ(batch.status, 0);
    const QList<QByteArray> lines = batch.out.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0] + "\n", json.out);
    EXPECT_TRUE(Json(lines[1])["Plan"].isNull());
    EXPECT_TRUE(Json(lines[1]).contains("Plan"));
    EXPECT_FALSE(Json(lines[2]).contains("Plan"));
    EXPECT_TRUE(Json(lines[3]).contains("Zeilenfehler"));
}

// A reading below 0 is refused like a measured concentration that is no number, with nothing
// computed; one above 32 °Brix is computed with its warning last.
TEST(Cli, RefractometerReadingOutsideTheScale) {
    CliRun r = Cli({"--locale", "de_DE", "--refraktometer", "1,5", "1000", "100", "5", "-1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.toStdString(),
              "Der Refraktometerwert kann nicht kleiner als 0 sein. Bitte korrigieren Sie Ihre "
              "Eingabe!\n");
    r = Cli({"--locale", "de_DE", "--json", "--refraktometer", "0,5", "1000", "200", "8", "33"});
    EXPECT_EQ(r.status, 0);
    const QJsonArray warnings = Json(r.out)["Warnungen"].toArray();
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_EQ(warnings.last().toString(),
              "Refraktometerwert über 32 °Brix: bitte Messung und Faktor prüfen.");
}

// --refraktometer turns the last input into a reading; the factor is checked once, up front.
TEST(Cli, RefractometerReadingInEveryMode) {
    const CliRun text =
        Cli({"--locale", "de_DE", "--refraktometer", "1,5", "1000", "200", "8", "4,6"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.toStdString(),
              "Istkonzentration: 6,9 %\nMischung: 12,4 %\nMenge: 200 L\n"
              "Benötigte Wassermenge: 175,2 L\nBenötigte Konzentratmenge: 24,8 L\n"
              "Durchschnittliche Anmischdauer: 12,5 min\n");
    const CliRun json =
        Cli({"--locale", "en_US", "--json", "--refraktometer=1.5", "1000", "200", "8", "4.6"});
    EXPECT_EQ(Json(json.out)["Istkonzentration"], "6.9");
    EXPECT_EQ(Json(json.out)["Mischkonzentration"], "12.4");
    const CliRun batch = Cli({"--batch", "--locale", "de_DE", "--refraktometer", "2"},
                             "1000\t200\t8\t3,45\n1000\t200\t8\t\n");
    const QList<QByteArray> lines = batch.out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(Json(lines[0])["Istkonzentration"], "6,9");
    EXPECT_EQ(Json(lines[1])["Eingabefehler"].toObject()["field"], "tfIstkonzentration");

    for (const char* factor : {"0", "-1", "10,01", "zehn", ""}) {
        const CliRun r = Cli({"--locale", "de_DE", "--refraktometer", factor, "1", "2", "3", "4"});
        EXPECT_EQ(r.status, 64) << factor;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("Refraktometerfaktor")) << r.err.toStdString();
    }
    EXPECT_EQ(Cli({"--refraktometer"}).status, 64);
    EXPECT_EQ(Cli({"--locale", "de_DE", "--refraktometer", "10", "1000", "200", "8", "0,7"}).status,
              0);
}

// Every line of the help fits an 80-column console, and it names where the regional format
// comes from on this platform.
TEST(Cli, HelpFitsEightyColumns) {
    const CliRun r = Cli({"--help"});
    EXPECT_EQ(r.status, 0);
    const QStringList lines = QString::fromUtf8(r.out).split('\n');
    EXPECT_GT(lines.size(), 20);
    for (const QString& line : lines) EXPECT_LE(line.size(), 79) << line.toStdString();
#ifdef _WIN32
    EXPECT_TRUE(r.out.contains("Ländereinstellungen der Systemsteuerung"));
    EXPECT_FALSE(r.out.contains("LC_ALL"));
#else
    EXPECT_TRUE(r.out.contains("(LC_ALL, LC_NUMERIC, LANG)"));
#endif
    for (const char* option : {"--plan", "--refraktometer FAKTOR", "--batch", "--locale NAME"})
        EXPECT_TRUE(r.out.contains(option)) << option;
}

}  // namespace
