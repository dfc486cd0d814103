// kolvaron-cli as a script sees it: exit statuses, text and JSON output, and the batch mode.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct CliRun {
    int status = -1;
    QByteArray out, err;
};

CliRun Cli(const QStringList& args, const QByteArray& input = {}, const QString& lang = "C.UTF-8") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LC_ALL");
    env.remove("LC_NUMERIC");
    env.insert("LANG", lang);
    p.setProcessEnvironment(env);
    p.start(KOLVARON_CLI, args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QJsonObject Json(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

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

}  // namespace
