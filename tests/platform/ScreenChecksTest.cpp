// The checks of the screen settings before the application is made (which per-screen factors
// and font resolutions Qt is left to apply), and how values from the environment are shown
// on a terminal. Only the environment is touched, so the running test application is not.
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <string>

#include "ScreenChecks.hpp"
#include "TerminalText.hpp"

namespace kolvaron {
namespace {

// Puts a variable back as it was, whatever the test did to it.
class SavedVariable {
  public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) {
            saved_ = qgetenv(name);
        }
    }
    ~SavedVariable() {
        if (saved_) {
            qputenv(name_, *saved_);
        } else {
            qunsetenv(name_);
        }
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

struct SettingCase {
    const char* variable;
    const char* value;
    bool kept;
};
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.variable << "=\"" << c.value << '"';
}

class ScreenSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ScreenSettingTest, KeepsAUsableValueAndDropsAnyOtherWithOneGermanLine) {
    const SavedVariable factors("QT_SCREEN_SCALE_FACTORS");
    const SavedVariable dpi("QT_FONT_DPI");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_FONT_DPI");
    qputenv(GetParam().variable, GetParam().value);
    const std::string warning = DropUnusableScreenSettings();
    if (GetParam().kept) {
        EXPECT_EQ(warning, "");
        EXPECT_EQ(qgetenv(GetParam().variable), QByteArray(GetParam().value));
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet(GetParam().variable));
        const std::string start = std::string("kolvaron: ") + GetParam().variable + "=\"" +
                                  GetParam().value + "\" wird nicht beachtet (erwartet: ";
        EXPECT_EQ(warning.substr(0, start.size()), start);
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one line: " << warning;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScreenSettingTest,
    ::testing::Values(
        // As Qt reads them: one factor for all screens, or one per screen, by name or in order.
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1.5", true},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;eDP-1=1.25", true},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1;2", true},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "0.5", true},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "4", true},
        // No window, a 3x6 one, one of 32767 pixels; one bad screen spoils the whole list.
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1e9", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1e-9", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "0.01", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "20", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1000", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;eDP-1=30", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "nan", false},
        SettingCase{"QT_SCREEN_SCALE_FACTORS", "1,5", false},
        SettingCase{"QT_FONT_DPI", "96", true}, SettingCase{"QT_FONT_DPI", "48", true},
        SettingCase{"QT_FONT_DPI", "384", true}, SettingCase{"QT_FONT_DPI", "0x78", true},
        SettingCase{"QT_FONT_DPI", "5000", false}, SettingCase{"QT_FONT_DPI", "100000", false},
        SettingCase{"QT_FONT_DPI", "47", false}, SettingCase{"QT_FONT_DPI", "-96", false},
        SettingCase{"QT_FONT_DPI", "120.5", false}, SettingCase{"QT_FONT_DPI", "abc", false}));

TEST(ScreenSettings, UnsetOrEmptyAreLeftAloneWithoutAWord) {
    const SavedVariable factors("QT_SCREEN_SCALE_FACTORS");
    const SavedVariable dpi("QT_FONT_DPI");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_FONT_DPI", "");
    // (Windows keeps no empty variables: there the second is unset as well.)
    EXPECT_EQ(DropUnusableScreenSettings(), "");
}

TEST(TerminalText, ControlsAndFormattingAreEscapedAndLongTextsCut) {
    struct Case {
        QString text;
        std::string shown;
    };
    const Case cases[] = {
        {QStringLiteral(":0"), "\":0\""},
        {QStringLiteral(":0\x1b]2;x\x07"), "\":0\\u001B]2;x\\u0007\""},
        {QString(QChar(0x9b)) + QStringLiteral("[2J") + QChar(0x7f), "\"\\u009B[2J\\u007F\""},
        {QStringLiteral("a\"b\\c\nd\te\r"), "\"a\\\"b\\\\c\\nd\\te\\r\""},
        {QString(QChar(0x202e)) + QStringLiteral("Kühl"), "\"\\u202EKühl\""},
        {QString(70, QLatin1Char('x')),
         "\"" + std::string(64, 'x') + "\" (gekürzt, insgesamt 70 Zeichen)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownForTerminal(c.text), c.shown);
    }
    EXPECT_EQ(EscapedForTerminal(QStringLiteral("display \x1b[31m")), "display \\u001B[31m");
}

}  // namespace
}  // namespace kolvaron
