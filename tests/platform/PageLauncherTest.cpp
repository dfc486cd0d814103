// The watched opener on POSIX desktops: its exit status reaches the program, which the windows'
// links need to tell the user of a browser that could not be started.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "PageLauncher.hpp"

namespace kolvaron {
namespace {

struct OpenerCase {
    const char* program;
    bool fails;
};
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.program; }

class PageLauncherTest : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(PageLauncherTest, AFailedOrMissingOpenerIsReportedAndAWorkingOneIsNot) {
    QObject context;
    int failures = 0;
    ASSERT_TRUE(LaunchWatched(&context, QString::fromLatin1(GetParam().program),
                              QStringLiteral("https://www.kolvaron.example"), [&] { ++failures; }));
    // A working opener reports nothing: half a second is ample for /bin/true to end.
    const bool reported =
        QTest::qWaitFor([&] { return failures > 0; }, GetParam().fails ? 5000 : 500);
    EXPECT_EQ(reported, GetParam().fails);
    EXPECT_EQ(failures, GetParam().fails ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Openers, PageLauncherTest,
                         ::testing::Values(OpenerCase{"/bin/true", false},
                                           OpenerCase{"/bin/false", true},
                                           OpenerCase{"/nonexistent/xdg-open", true}));

TEST(PageLauncher, AReportAfterItsContextIsGoneCallsNothing) {
    int failures = 0;
    {
        QObject context;
        ASSERT_TRUE(
            LaunchWatched(&context, QStringLiteral("/bin/false"), QString(), [&] { ++failures; }));
    }
    QTest::qWait(300);
    EXPECT_EQ(failures, 0);
}

// An opener as a shell script in dir, made executable.
QString Script(const QTemporaryDir& dir, const char* name, const char* body) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\n") + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The children of this process, as the kernel lists them.
std::string Children() {
    std::string all;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (file.open(QIODevice::ReadOnly)) {
            all += file.readAll().trimmed().toStdString();
        }
    }
    return all;
}

// A failure counts while its status can still concern the click: within the limit, a status
// other than 0 and a death by a signal are failures; past it, nothing is reported.
TEST(PageLauncher, AFailureCountsWithinTheLimitAndNotAfter) {
    QTemporaryDir dir;
    const struct {
        const char* body;
        int watchMs;
        bool reported;
    } cases[] = {
        {"sleep 1; exit 3", 5000, true},  // late, but within the limit
        {"sleep 1; exit 3", 300, false},  // past the limit: the browser may well be open
        {"kill -KILL $$", 5000, true},    // killed by a signal
        {"sleep 1; kill -TERM $$", 300, false},
    };
    for (const auto& c : cases) {
        QObject context;
        int failures = 0;
        ASSERT_TRUE(LaunchWatched(
            &context, Script(dir, "opener", c.body), QString(), [&] { ++failures; }, c.watchMs));
        EXPECT_EQ(QTest::qWaitFor([&] { return failures > 0; }, 2500), c.reported) << c.body;
        EXPECT_EQ(failures, c.reported ? 1 : 0) << c.body << " watched " << c.watchMs << " ms";
    }
}

// An opener that waits for its browser for hours keeps no process of this program waiting
// beyond the limit: the watch ends, the opener lives on in its own session.
TEST(PageLauncher, TheWatchEndsAtItsLimitWhileTheOpenerRunsOn) {
    QTemporaryDir dir;
    const QString started = dir.filePath(QStringLiteral("started"));
    // The opener notes its process id (the test ends it) and lets go of the test's output.
    const QString opener = Script(
        dir, "opener",
        ("echo $$ > '" + started.toStdString() + "'; exec sleep 30 >/dev/null 2>&1").c_str());
    QObject context;
    int failures = 0;
    ASSERT_TRUE(LaunchWatched(
        &context, opener, QString(), [&] { ++failures; }, 300));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 5000));
    EXPECT_FALSE(Children().empty()) << "the watch is under way";
    EXPECT_TRUE(QTest::qWaitFor([] { return Children().empty(); }, 3000)) << Children();
    EXPECT_EQ(failures, 0);
    QFile pidFile(started);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace kolvaron
