// The scale factor check that runs before the application is made: which QT_SCALE_FACTOR
// values Qt is left to apply, and which are taken away with a warning. Only the environment
// is touched, so the running test application is not affected.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cctype>
#include <optional>
#include <string>

#include "StartUp.hpp"

namespace kolvaron {
namespace {

constexpr char Variable[] = "QT_SCALE_FACTOR";

// Puts the variable back as it was, whatever the test did to it.
class ScaleFactorVariable {
  public:
    ScaleFactorVariable() {
        if (qEnvironmentVariableIsSet(Variable)) {
            saved_ = qgetenv(Variable);
        }
    }
    ~ScaleFactorVariable() {
        if (saved_) {
            qputenv(Variable, *saved_);
        } else {
            qunsetenv(Variable);
        }
    }
    ScaleFactorVariable(const ScaleFactorVariable&) = delete;
    ScaleFactorVariable& operator=(const ScaleFactorVariable&) = delete;

  private:
    std::optional<QByteArray> saved_;
};

struct ScaleCase {
    const char* value;
    bool kept;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class ScaleFactorTest : public ::testing::TestWithParam<ScaleCase> {
  protected:
    ScaleFactorVariable restore_;
};

TEST_P(ScaleFactorTest, KeepsAUsableFactorAndDropsAnyOtherWithOneGermanLine) {
    qputenv(Variable, GetParam().value);
    const std::string warning = DropUnusableScaleFactor();
    if (GetParam().kept) {
        EXPECT_EQ(warning, "");
        EXPECT_EQ(qgetenv(Variable), QByteArray(GetParam().value));
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet(Variable));
        EXPECT_EQ(warning, std::string("kolvaron: QT_SCALE_FACTOR=\"") + GetParam().value +
                               "\" wird nicht beachtet (erwartet: eine Zahl von 0.5 bis 4, mit "
                               "Punkt geschrieben, etwa 1.5).\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScaleFactorTest,
    ::testing::Values(
        // Qt reads these as numbers: the ends of the range and the usual steps stay.
        ScaleCase{"0.5", true}, ScaleCase{"1", true}, ScaleCase{"1.5", true},
        ScaleCase{" 2 ", true}, ScaleCase{"4", true}, ScaleCase{"2e0", true},
        // An invisible 1x1 window, a mirrored one, one far larger than any screen.
        ScaleCase{"0", false}, ScaleCase{"-1", false}, ScaleCase{"0.49", false},
        ScaleCase{"4.01", false}, ScaleCase{"1e6", false}, ScaleCase{"nan", false},
        ScaleCase{"inf", false}, ScaleCase{"-inf", false},
        // Qt would pass over these without a word; the user learns why nothing changed.
        ScaleCase{"1,5", false}, ScaleCase{"abc", false}, ScaleCase{"1.5x", false}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.value)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name + std::to_string(info.index);
    });

TEST(ScaleFactor, UnsetOrEmptyIsLeftAloneWithoutAWord) {
    ScaleFactorVariable restore;
    qunsetenv(Variable);
    EXPECT_EQ(DropUnusableScaleFactor(), "");
    EXPECT_FALSE(qEnvironmentVariableIsSet(Variable));
    qputenv(Variable, "");
    EXPECT_EQ(DropUnusableScaleFactor(), "");
}

}  // namespace
}  // namespace kolvaron
