// The click that an access key sets off comes 100 ms after the key, and Qt delivers it even when
// the button has been disabled meanwhile. Found by the random event run; kept here as the two
// quick key sequences that hit it.
#include "Form1Fixture.hpp"

namespace kolvaron::form1test {
namespace {

using DelayedClick = Form1Fixture;

void LetPendingClicksLand() { QTest::qWait(250); }

TEST_F(DelayedClick, AnEvaluationKeyOvertakenByAResetLeavesTheWindowCleared) {
    struct Case {
        const char* name;
        const char* inputs[4];
        std::vector<Qt::Key> altKeys;  // pressed in quick succession after a calculation
        bool thenClickClear;           // a mouse click is immediate: it overtakes them
    };
    const Case cases[] = {
        // Alt+A, then Löschen clicked before the 100 ms are over.
        {"Alt+A then a click on Löschen", {"1000", "200", "8", "7"}, {Qt::Key_A}, true},
        // Alt+B on inputs that overflow, Alt+A right after: the calculation resets the window
        // before the evaluation's click arrives.
        {"Alt+B on an overflow then Alt+A",
         {"100", "150", "8", "7"},
         {Qt::Key_B, Qt::Key_A},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(in->Command2);
        Calculate("1000", "200", "8", "7");
        ASSERT_TRUE(in->Command6->isEnabled());
        Fill(QString::fromUtf8(c.inputs[0]), QString::fromUtf8(c.inputs[1]),
             QString::fromUtf8(c.inputs[2]), QString::fromUtf8(c.inputs[3]));
        for (Qt::Key key : c.altKeys) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        }
        ASSERT_TRUE(in->Command6->isDown()) << "the access key did not reach the button";
        if (c.thenClickClear) {
            Press(in->Command2);
        }
        LetPendingClicksLand();

        EXPECT_EQ(in->berechnet, 0.0f);
        EXPECT_FALSE(in->Command6->isEnabled());
        EXPECT_EQ(form->layout(), Form1::Layout::Compact);
        EXPECT_EQ(Now("interiorWidthTwips").toInt(), 4695);
        EXPECT_EQ(Now("logoLeftPixels").toInt(), 225);
        EXPECT_EQ(Focused(), QStringLiteral("tfBehälter"));
    }
}

}  // namespace
}  // namespace kolvaron::form1test
