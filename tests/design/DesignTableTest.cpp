// The design-table builder with a window of its own: the checks that stop a wrong row at the
// first build, and the wiring of click handlers to labels and buttons alike.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <array>

#include "common/DesignTable.hpp"

namespace kolvaron {
namespace {

class Probe : public QWidget {
  public:
    void Clicked() { ++clicks; }

    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    std::array<QLabel*, 2> labels{};
    int clicks = 0;
};

using D = Design<Probe>;

class DesignTable : public testing::Test {
  protected:
    // The threadsafe style runs each death test in a freshly started copy of the test program
    // instead of a bare fork, which matters in a process where Qt may have threads running. It has
    // to be set before the first EXPECT_DEATH, hence here.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The row makes a push button but keeps it in a QLabel pointer. The probe is created inside the
// death statement, so the window lives and dies in the child process; the last argument is a
// pattern that the child's error output must match.
TEST_F(DesignTable, AControlKeptInAMemberOfAnotherKindStopsTheProgramNamingItsRow) {
    const std::array rows{
        D::Button("Command1", "&Los", 0, 0, 1200, 375).Keep<&Probe::label>(),
    };
    EXPECT_DEATH(
        {
            Probe probe;
            BuildDesign<Probe>(&probe, rows);
        },
        "Command1");
}

TEST_F(DesignTable, ACaptionThatIsNotInTheTableStopsTheProgramNamingIt) {
    const std::array rows{
        D::Label("Label1", "Menge", 0, 0, 1200, 255),
        D::TextBox("tfMenge", 0, 300, 1200, 285).NamedAfter("Label9"),
    };
    EXPECT_DEATH(
        {
            Probe probe;
            BuildDesign<Probe>(&probe, rows);
        },
        "Label9");
}

TEST_F(DesignTable, KeepsEachControlAndClicksOnLabelsAndButtonsReachTheHandler) {
    const std::array rows{
        D::Label("Label2(1)", "zwei", 0, 0, 1200, 255).Keep<&Probe::labels, 1>(),
        D::Picture("Image1", ":/pictures/P2.jpg", 0, 300, 1125, 1125)
            .Keep<&Probe::label>()
            .OnClick(&Probe::Clicked),
        D::Button("Command1", "&Los", 0, 1500, 1200, 375)
            .Keep<&Probe::button>()
            .OnClick(&Probe::Clicked),
    };
    Probe probe;
    BuildDesign<Probe>(&probe, rows);
    ASSERT_NE(probe.label, nullptr);
    ASSERT_NE(probe.button, nullptr);
    // Keep with index 1 fills the second slot alone, so slot 0 must still hold its initial null.
    EXPECT_EQ(probe.labels[0], nullptr);
    ASSERT_NE(probe.labels[1], nullptr);
    EXPECT_EQ(probe.labels[1]->objectName(), QStringLiteral("Label2(1)"));
    EXPECT_EQ(probe.label->objectName(), QStringLiteral("Image1"));

    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    QTest::mouseClick(probe.label, Qt::LeftButton);
    QTest::mouseClick(probe.button, Qt::LeftButton);
    // A label without a handler takes the click and does nothing.
    QTest::mouseClick(probe.labels[1], Qt::LeftButton);
    // The picture and the button add one each; a count of 3 would mean the plain label was wired
    // too.
    EXPECT_EQ(probe.clicks, 2);
}

}  // namespace
}  // namespace kolvaron
