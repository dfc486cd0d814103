// kolvaron-cli where a POSIX shell sets its streams up: closed, full or a directory, and a
// reader that goes away while SIGPIPE is ignored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "CliRun.hpp"

namespace {

// Runs script in bash with the tool as "$0" and args as "$@": the shell closes streams, points
// them at /dev/full or a directory, or ignores SIGPIPE, as no QProcess setting can. The shell
// leads a process group of its own, so a run that does not end is ended with all it started.
CliRun Shell(const QString& script, const QStringList& args = {}, int timeoutMs = 30000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { setsid(); });
    p.start("bash", QStringList{"-c", script, KOLVARON_CLI} + args);
    if (!p.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << "did not end: " << script.toStdString();
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(Cli, FailedWritesAndReadsEndWithStatus74) {
    const QStringList runs[] = {{"--locale", "de_DE", "1000", "200", "8", "7"},
                                {"--json", "1000", "200", "8", "7"},
                                {"--help"},
                                {"--version"},
                                {"--batch"}};
    for (const QString redirect : {">/dev/full", ">&-"}) {
        for (const QStringList& args : runs) {
            const CliRun r =
                Shell("printf '1000\\t200\\t8\\t7\\n' | \"$0\" \"$@\" " + redirect, args);
            const std::string what = (args.join(' ') + " " + redirect).toStdString();
            EXPECT_EQ(r.status, 74) << what;
            EXPECT_TRUE(
                r.err.startsWith("kolvaron-cli: Schreiben auf die Standardausgabe "
                                 "fehlgeschlagen: "))
                << what << ": " << r.err.toStdString();
        }
    }
    EXPECT_TRUE(Shell("\"$0\" --help >/dev/full").err.contains("kein Platz mehr"));
    EXPECT_TRUE(Shell("\"$0\" --help >&-").err.contains("geschlossen"));

    QTemporaryDir dir;
    for (const QString& redirect : {"<" + dir.path(), QString("<&-")}) {
        const CliRun r = Shell("\"$0\" --batch " + redirect);
        EXPECT_EQ(r.status, 74) << redirect.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("kolvaron-cli: Lesen der Standardeingabe fehlgeschlagen"))
            << r.err.toStdString();
    }
    EXPECT_TRUE(Shell("\"$0\" --batch <" + dir.path()).err.contains("Verzeichnis"));
}

// With SIGPIPE ignored, a reader that has gone shows as a failed write: the tool stops there.
// The input never ends, so a tool that went on reading would never finish.
TEST(Cli, BatchStopsWhenItsReaderHasGone) {
    const CliRun r = Shell(
        "trap '' PIPE; yes \"$(printf '1000\\t200\\t8\\t7')\" | \"$0\" --batch | head -n 1 "
        ">/dev/null; echo \"${PIPESTATUS[1]}\"",
        {}, 15000);
    EXPECT_EQ(r.out.trimmed(), "74");
    EXPECT_TRUE(
        r.err.contains("kolvaron-cli: Schreiben auf die Standardausgabe fehlgeschlagen: "
                       "das lesende Programm hat die Verbindung beendet"))
        << r.err.toStdString();
}

// However little memory there is, a run ends with its answer or with the German message and
// 70, never in std::terminate: the limit is swept across the range where the tool stops
// fitting, from where even the loader fails (127) to where it answers. The sweep is wide enough
// for any build's size and counts that both ends were seen.
TEST(Cli, EveryMemoryFailureGetsTheMessageAnd70) {
#if KOLVARON_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs an unlimited address space";
#endif
    int answered = 0, refused = 0;
    for (int kb = 2000; kb <= 12000 && answered < 3; kb += 25) {
        const CliRun r = Shell("ulimit -v " + QString::number(kb) +
                                   " && printf '1000\\t200\\t8\\t7\\n' | \"$0\" --batch --plan",
                               {});
        const std::string what = std::to_string(kb) + " kB: " + r.err.toStdString();
        if (r.status == 127) continue;  // the loader or the C library could not even start it
        if (r.status == 0) {
            ++answered;
            EXPECT_TRUE(r.out.startsWith("{\"Mischkonzentration\":\"12\"")) << what;
            continue;
        }
        ++refused;
        EXPECT_EQ(r.status, 70) << what;
        EXPECT_EQ(r.err, "kolvaron-cli: nicht genug Arbeitsspeicher\n") << what;
    }
    EXPECT_EQ(answered, 3) << "no limit was high enough to answer";
    EXPECT_GT(refused, 0) << "no limit made the tool run short of memory";
}

}  // namespace
