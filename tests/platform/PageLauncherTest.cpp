// The watched opener on POSIX desktops: its exit status reaches the program, which the windows'
// links need to tell the user of a browser that could not be started.
#include <gtest/gtest.h>

#include <QObject>
#include <QTest>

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

}  // namespace
}  // namespace kolvaron
