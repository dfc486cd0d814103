// Regional separators: Qt's data for the regions whose users we expect, including the ones with
// non-ASCII grouping separators, and that the system format follows the locale variables.
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "QtNumberFormat.hpp"
#include "RegionalFormat.hpp"

namespace kolvaron {
namespace {

// Checks number separators in two ways. The first suite builds a QLocale from a name in this
// process and compares the resulting NumberFormat with the expected bytes. The second starts a
// helper program under a controlled environment and compares what it prints, so the system locale
// is read afresh for each case.
struct LocaleCase {
    const char* name;
    // Strings rather than single chars, because a separator can take several UTF-8 bytes: U+2019
    // takes three, U+00A0 two.
    std::string decimal;
    std::string group;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class NumberFormatForTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(NumberFormatForTest, GivesTheRegionsSeparatorsAsUtf8) {
    const LocaleCase& c = GetParam();
    const NumberFormat format = NumberFormatFor(QLocale(QString::fromLatin1(c.name)));
    EXPECT_EQ(format.decimalSeparator, c.decimal);
    EXPECT_EQ(format.groupSeparator, c.group);
}

// The name also becomes the test's suffix, so it must be unique here and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Regions, NumberFormatForTest,
                         ::testing::Values(LocaleCase{"de_DE", ",", "."},
                                           LocaleCase{"de_CH", ".", "\xE2\x80\x99"},  // U+2019
                                           LocaleCase{"de_AT", ",", "\xC2\xA0"},      // U+00A0
                                           LocaleCase{"fr_FR", ",", "\xE2\x80\xAF"},  // U+202F
                                           LocaleCase{"en_US", ".", ","},
                                           LocaleCase{"C", ".", ","}),
                         [](const auto& info) { return std::string(info.param.name); });

// QLocale::system() is fixed when a process starts, so each setting needs its own process.
struct EnvironmentCase {
    const char* label;
    QStringList variables;
    // Decimal separator, a bar, then group separator: ",|." means comma for decimals and point for
    // groups.
    std::string expected;
};
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.label; }

class SystemNumberFormatTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(SystemNumberFormatTest, FollowsTheLocaleVariables) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited values must go first: an LC_ALL from the developer's shell would override the LANG
    // or LC_NUMERIC a case sets, and NothingSet would not be empty.
    for (const char* name :
         {"LANG", "LANGUAGE", "LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES"}) {
        env.remove(QString::fromLatin1(name));
    }
    for (const QString& assignment : GetParam().variables) {
        // Splits at the first equals sign only: "LC_ALL=de_CH.UTF-8" gives LC_ALL and de_CH.UTF-8,
        // and a further equals sign would stay in the value.
        env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(KOLVARON_PRINT_NUMBER_FORMAT), {});
    // Also false when the program cannot be started; stopping here keeps the exit code from being
    // read without a finished run.
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // Compared byte for byte, so even a trailing newline in the output would fail.
    EXPECT_EQ(child.readAllStandardOutput().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, SystemNumberFormatTest,
    ::testing::Values(EnvironmentCase{"LangGerman", {QStringLiteral("LANG=de_DE.UTF-8")}, ",|."},
                      EnvironmentCase{"LcAllWinsOverLang",
                                      {QStringLiteral("LANG=en_US.UTF-8"),
                                       QStringLiteral("LC_ALL=de_CH.UTF-8")},
                                      ".|\xE2\x80\x99"},
                      EnvironmentCase{"LcNumericWinsOverLang",
                                      {QStringLiteral("LANG=en_US.UTF-8"),
                                       QStringLiteral("LC_NUMERIC=de_AT.UTF-8")},
                                      ",|\xC2\xA0"},
                      EnvironmentCase{"NothingSet", {}, ".|,"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kolvaron
