// The calculator window at work: load and reset, the Enter chain, the calculate command with
// what the window shows while each message is open, colours, overflow and arithmetic failures.
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include "Form1Fixture.hpp"

namespace kolvaron::form1test {
namespace {

using Form1Behaviour = Form1Fixture;

// The order carries no meaning here, since these keys are used only to walk the five result
// captions and expect each one blank.
const char* const ResultCaptions[] = {"Konzentration", "Menge", "Wasser", "Konzentrat", "Dauer"};
// The order matters: it is the order in which Calculate and Fill take their four texts, and
// CheckCase::box and the index loops below rely on it. The same strings serve as snapshot keys and
// as the names compared with Focused(), so they are converted from UTF-8 wherever they become a
// QString.
const char* const InputBoxes[] = {"tfBehälter", "tfNachfüllmenge", "tfSollkonzentration",
                                  "tfIstkonzentration"};

// Describes the state after a reset: blank results and inputs, the evaluation button disabled, the
// compact geometry and berechnet at zero. Colours and focus are left out on purpose of the check,
// because a reset after an overflow keeps the labels red; a test that cares about either has to
// check it separately.
void ExpectCleared(const QVariantMap& shot) {
    for (const char* key : ResultCaptions) {
        EXPECT_EQ(shot.value(QString::fromUtf8(key)).toString(), QString()) << key;
    }
    for (const char* key : InputBoxes) {
        EXPECT_EQ(shot.value(QString::fromUtf8(key)).toString(), QString()) << key;
    }
    EXPECT_FALSE(shot.value(QStringLiteral("Command6Enabled")).toBool());
    EXPECT_EQ(shot.value(QStringLiteral("layout")).toString(), QStringLiteral("compact"));
    EXPECT_EQ(shot.value(QStringLiteral("outerWidthTwips")).toInt(), 4785);
    EXPECT_EQ(shot.value(QStringLiteral("logoLeftPixels")).toInt(), 225);
    EXPECT_EQ(shot.value(QStringLiteral("berechnet")).toFloat(), 0.0f);
}

// Start-up is judged from two records: loadCalls, which holds the service calls made while
// loading, and a snapshot taken afterwards. The ASSERT has to come first, because front() on an
// empty container is undefined.
TEST_F(Form1Behaviour, LoadShowsTheWindowThenLeavesItClearedWithTheFocusInTheFirstBox) {
    ASSERT_FALSE(loadCalls.empty());
    EXPECT_EQ(loadCalls.front().op, Op::OpenWindow);
    EXPECT_EQ(loadCalls.front().window, WindowId::Form1);
    EXPECT_EQ(loadCalls.size(), 1u);
    EXPECT_TRUE(form->isVisible());
    ExpectCleared(Snapshot(*form));
    EXPECT_EQ(Focused(), QStringLiteral("tfBehälter"));
    // The status values berechnet and fehler are floats like the quantities, so one loop covers
    // them all. The list copies the values as they stand when the loop begins.
    for (float value :
         {in->Volumen, in->Nachfuellmenge, in->Sollwert, in->Istwert, in->Mischkonzentration,
          in->Konzentratmenge, in->Wassermenge, in->Gesamtmenge, in->Anmischdauer, in->Antwort,
          in->berechnet, in->fehler}) {
        EXPECT_EQ(value, 0.0f);
    }
}

// The expected figures follow from 7 + (8 - 7) * 1000 / 200 = 12 percent. Of 200 litres that makes
// 200 * 12 / 100 = 24 of concentrate and 200 - 24 = 176 of water. The empty call list shows that
// 12 raises no range warning.
TEST_F(Form1Behaviour, WorkedExampleFromInputsToTheWideEvaluationAndBack) {
    Calculate("1000", "200", "8", "7");
    EXPECT_TRUE(services.calls.empty());
    QVariantMap shot = Snapshot(*form);
    EXPECT_EQ(shot["Konzentration"].toString(), QStringLiteral("12"));
    EXPECT_EQ(shot["Menge"].toString(), QStringLiteral("200"));
    EXPECT_EQ(shot["Konzentrat"].toString(), QStringLiteral("24"));
    EXPECT_EQ(shot["Wasser"].toString(), QStringLiteral("176"));
    EXPECT_EQ(shot["Dauer"].toString(), QStringLiteral("12,5"));
    for (const char* key : {"KonzentrationColour", "KonzentratColour", "WasserColour"}) {
        EXPECT_EQ(shot[key].toString(), ButtonTextColour()) << key;
    }
    EXPECT_EQ(shot["layout"].toString(), QStringLiteral("compact"));
    EXPECT_EQ(Focused(), QStringLiteral("Command6"));
    EXPECT_EQ(in->berechnet, 1.0f);
    EXPECT_EQ(in->Gesamtmenge, 200.0f);
    EXPECT_EQ(in->Anmischdauer, 12.5f);

    // Opening the evaluation only changes the geometry and the focus. At 15 twips to the pixel,
    // the interior width of 7800 twips is the 520 pixels checked further down.
    Press(in->Command6);
    shot = Snapshot(*form);
    EXPECT_EQ(shot["outerWidthTwips"].toInt(), 7890);
    EXPECT_EQ(shot["interiorWidthTwips"].toInt(), 7800);
    EXPECT_EQ(shot["interiorHeightTwips"].toInt(), 8835);
    EXPECT_EQ(shot["logoLeftPixels"].toInt(), 433);
    EXPECT_EQ(Focused(), QStringLiteral("Command2"));

    // A second press changes nothing but the focus.
    in->Command1->setFocus();
    // Command2 already held the focus after the first press, so it was moved to Command1
    // beforehand. Otherwise the focus check below would hold even if the second press did nothing.
    Press(in->Command6);
    EXPECT_EQ(Snapshot(*form)["logoLeftPixels"].toInt(), 433);
    EXPECT_EQ(form->width(), 520);
    EXPECT_EQ(Focused(), QStringLiteral("Command2"));

    Press(in->Command2);
    ExpectCleared(Snapshot(*form));
    EXPECT_EQ(Focused(), QStringLiteral("tfBehälter"));
    EXPECT_TRUE(services.calls.empty());
}

// Swiss settings group with U+2019, which no keyboard types: the apostrophe typed for it reads.
class SwissForm1 : public Form1Fixture {
  protected:
    // Sets the decimal separator first and the group separator second. GoogleTest constructs the
    // fixture before it calls SetUp, so these values are in place by the time SetUp runs.
    SwissForm1() { format = {".", "\u2019"}; }
};

// Covers both spellings of the group separator, the typed apostrophe in one box and U+2019 in
// another. Both must read as 1000, while the box keeps the text as entered. The grouped text is
// five characters long and so stays within the limit of six.
TEST_F(SwissForm1, TheTypedApostropheGroupsLikeTheRegionsOwnSeparator) {
    QTest::keyClicks(in->tfBehälter, QStringLiteral("1'000"));
    in->tfNachfüllmenge->insert(QStringLiteral("1\u2019000"));  // pasted: no key types it
    QTest::keyClicks(in->tfSollkonzentration, QStringLiteral("8"));
    QTest::keyClicks(in->tfIstkonzentration, QStringLiteral("7"));
    Press(in->Command1);
    EXPECT_EQ(in->Volumen, 1000.0f);
    EXPECT_EQ(in->Nachfuellmenge, 1000.0f);
    // The result caption is written without a group separator, even though the input had one.
    EXPECT_EQ(Snapshot(*form)["Menge"].toString(), QStringLiteral("1000"));
    EXPECT_EQ(in->tfBehälter->text(), QStringLiteral("1'000"));  // as typed
}

// Starts from the freshly loaded window with the focus parked on Command7, so that the move to the
// first box can be seen.
TEST_F(Form1Behaviour, ClearingTheEmptyWindowOnlyMovesTheFocus) {
    in->Command7->setFocus();
    const QVariantMap before = Snapshot(*form);
    Press(in->Command2);
    QVariantMap after = Snapshot(*form);
    // take() returns the focus entry and also removes it from the map. With the same key removed
    // from the earlier snapshot, the comparison below covers all the remaining entries at once.
    EXPECT_EQ(after.take(QStringLiteral("focus")).toString(), QStringLiteral("tfBehälter"));
    QVariantMap expected = before;
    expected.remove(QStringLiteral("focus"));
    EXPECT_EQ(after, expected);
}

// Return and the keypad's Enter are separate key codes in Qt, so the whole chain is walked once
// with each. The walk stops on Command1, because one more key press there would start the
// calculation.
TEST_F(Form1Behaviour, EnterWalksTheBoxesToBerechnenAndStartsNothing) {
    const char* const chain[] = {"tfNachfüllmenge", "tfSollkonzentration", "tfIstkonzentration",
                                 "Command1"};
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        in->tfBehälter->setFocus();
        for (const char* next : chain) {
            // The key goes to whichever widget has the focus at that moment, so each step depends
            // on the previous one having moved it.
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(Focused(), QString::fromUtf8(next));
        }
    }
    // No message, a disabled Command6 and fehler still at zero together show that reaching the
    // button did not run the input checks.
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(in->Command6->isEnabled());
    EXPECT_EQ(in->fehler, 0.0f);

    // Other keys are the box's own.
    in->tfSollkonzentration->setFocus();
    QTest::keyClicks(in->tfSollkonzentration, QStringLiteral("8,5"));
    // Backspace takes the 5 from "8,5" and leaves "8,". Escape must then change neither the text
    // nor the focus.
    QTest::keyClick(in->tfSollkonzentration, Qt::Key_Backspace);
    QTest::keyClick(in->tfSollkonzentration, Qt::Key_Escape);
    EXPECT_EQ(Focused(), QStringLiteral("tfSollkonzentration"));
    EXPECT_EQ(in->tfSollkonzentration->text(), QStringLiteral("8,"));
}

// Apart from the first setFocus, nothing here places the focus: each key press must leave it where
// the next one is needed. The ASSERTs stop the test at the first broken link, since later keys
// would otherwise land on the wrong widget. Return, Space and Enter each trigger a button once.
TEST_F(Form1Behaviour, TheKeyboardAloneLeadsThroughAWholeCalculation) {
    in->tfBehälter->setFocus();
    for (const char* text : {"1000", "200", "8", "7"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(Focused(), QStringLiteral("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the focused button
    EXPECT_EQ(in->Konzentration->text(), QStringLiteral("12"));
    ASSERT_EQ(Focused(), QStringLiteral("Command6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form->layout(), Form1::Layout::Wide);
    ASSERT_EQ(Focused(), QStringLiteral("Command2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(form->layout(), Form1::Layout::Compact);
    EXPECT_EQ(Focused(), QStringLiteral("tfBehälter"));
}

// Seven digits are typed one key at a time, so the first six stay and only the last is dropped.
TEST_F(Form1Behaviour, EachBoxTakesSixCharactersAndRefusesTheSeventh) {
    for (QLineEdit* box :
         {in->tfBehälter, in->tfNachfüllmenge, in->tfSollkonzentration, in->tfIstkonzentration}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("1234567"));
        EXPECT_EQ(box->text(), QStringLiteral("123456")) << box->objectName().toStdString();
    }
}

// The limit of six counts UTF-16 units, and the emoji needs two. After five digits it would make
// seven and is refused whole; after four it makes exactly six and is accepted.
TEST_F(Form1Behaviour, ACharacterThatWouldNotFitWholeIsRefusedNotCutInHalf) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    QLineEdit* box = in->tfBehälter;
    const auto typeEmoji = [&] {  // as an input method delivers it: one key, two units of text
        // QTest::keyClicks sends one character per key event, which would split the pair. A
        // hand-built event with key code 0 carries both units together.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
        QApplication::sendEvent(box, &press);
    };
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("12345"));
    typeEmoji();
    EXPECT_EQ(box->text(), QStringLiteral("12345"));

    box->clear();
    QTest::keyClicks(box, QStringLiteral("1234"));
    typeEmoji();
    EXPECT_EQ(box->text(), QStringLiteral("1234") + emoji);

    // A paste that the limit would cut inside a character leaves the box as it was.
    box->setText(QStringLiteral("1"));
    // The box holds one character, which leaves room for five units. The clipboard has 4 + 2 + 1 =
    // 7, so cutting at the limit would keep "2345" and half of the emoji. The whole paste is
    // refused instead.
    QApplication::clipboard()->setText(QStringLiteral("2345") + emoji + QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
}

// Fill only enters the texts, so a result can appear only if the shortcut itself triggers the
// button.
TEST_F(Form1Behaviour, AccessKeyAltBStartsTheCalculation) {
    Fill("1000", "200", "8", "7");
    // Through the window, as the desktop delivers it: shortcuts are resolved there.
    QTest::keyClick(form->windowHandle(), Qt::Key_B, Qt::AltModifier);
    // An access key "animates" the click: the button fires a moment later.
    for (int i = 0; i < 100 && in->Konzentration->text().isEmpty(); ++i) {
        // qWait keeps the event loop running, which the delayed click needs in order to fire. The
        // loop ends as soon as the caption is filled and gives up after about 100 * 10 ms, one
        // second.
        QTest::qWait(10);
    }
    EXPECT_EQ(in->Konzentration->text(), QStringLiteral("12"));
}

// One row of the failed-check table. The emptied flag tells whether the failing box loses its text
// once the message is closed: true for text that is not a number, false for a box that was empty
// anyway.
struct CheckCase {
    const char* inputs[4];
    int box;  // index of the failing box
    const char* message;
    bool emptied;
};

// The checks go through the boxes in order and stop at the first failure: with all four empty,
// only the first box is reported. Two blanks count as text that is not a number, not as a missing
// entry, so that box gets the "nur Zahlen" message and is emptied.
TEST_F(Form1Behaviour, AFailedCheckShowsItsMessageOverTheTypedTextAndChangesNothingElse) {
    const CheckCase cases[] = {
        {{"", "", "", ""},
         0,
         "Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!",
         false},
        {{"1000", "200", "abc", "7"},
         2,
         "Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!",
         true},
        {{"1000", "200", "8", ""},
         3,
         "Bitte noch Ihre gemessene Istkonzentration eingeben.",
         false},
        {{"12a", "200", "8", "7"},
         0,
         "Bitte beim Volumen Ihres Kühlschmierstoffbehälters nur Zahlen eingeben!",
         true},
        {{"1000", "  ", "8", "7"},
         1,
         "Bitte bei Ihre benötigte Nachfüllmenge nur Zahlen eingeben!",
         true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.message);
        services.calls.clear();
        // Resets the window, so that blank results and a disabled Command6 at the end of each
        // round are not affected by the round before.
        Press(in->Command2);
        Calculate(QString::fromUtf8(c.inputs[0]), QString::fromUtf8(c.inputs[1]),
                  QString::fromUtf8(c.inputs[2]), QString::fromUtf8(c.inputs[3]));
        // This must be an ASSERT, because the next line reads the first recorded call and needs it
        // to exist.
        ASSERT_EQ(services.messages(), QStringList{QString::fromUtf8(c.message)});
        const QVariantMap atMessage = services.calls.front().snapshot;
        const QString failing = QString::fromUtf8(InputBoxes[c.box]);
        // The snapshot was taken while the message was open, and the offending text is still in
        // its box then. It is removed only afterwards, which the loop below checks.
        EXPECT_EQ(atMessage[failing].toString(), QString::fromUtf8(c.inputs[c.box]));
        const QVariantMap after = Snapshot(*form);
        for (int i = 0; i < 4; ++i) {
            const QString expected =
                (i == c.box && c.emptied) ? QString() : QString::fromUtf8(c.inputs[i]);
            EXPECT_EQ(after[QString::fromUtf8(InputBoxes[i])].toString(), expected)
                << InputBoxes[i];
        }
        EXPECT_EQ(Focused(), failing);
        EXPECT_EQ(in->fehler, 1.0f);
        EXPECT_FALSE(in->Command6->isEnabled());
        EXPECT_EQ(in->Konzentration->text(), QString());
    }
}

// A failed check stops before any result is touched. The earlier figures, berechnet and the
// enabled Command6 all survive, so the evaluation can still be opened and shows the old
// calculation.
TEST_F(Form1Behaviour, AFailedCheckAfterAPassedCalculationKeepsTheResults) {
    Calculate("1000", "200", "8", "7");
    in->tfIstkonzentration->clear();
    Press(in->Command1);
    EXPECT_EQ(services.messages(),
              QStringList{QStringLiteral("Bitte noch Ihre gemessene Istkonzentration eingeben.")});
    EXPECT_EQ(in->Konzentration->text(), QStringLiteral("12"));
    EXPECT_EQ(in->Dauer->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(in->Command6->isEnabled());
    EXPECT_EQ(in->berechnet, 1.0f);
    Press(in->Command6);
    EXPECT_EQ(form->layout(), Form1::Layout::Wide);
    EXPECT_EQ(in->Wasser->text(), QStringLiteral("176"));
}

// Here 5 + (6.1 - 5) * 1000 / 100 = 16, which is above the accepted range. The first calculation
// matters: its 12 and 24 are still on show in the warning's snapshot, which proves that the new
// captions are written only after the message closes.
TEST_F(Form1Behaviour, HighConcentrationTurnsTheLabelsRedBeforeTheWarningAndTheCaptionAfter) {
    Calculate("1000", "200", "8", "7");  // leaves "12" standing
    Calculate("1000", "100", "6,1", "5");
    ASSERT_EQ(services.messages(), QStringList{QString::fromUtf8(HighConcentrationWarning.data(),
                                                                 HighConcentrationWarning.size())});
    const QVariantMap atWarning = services.calls.front().snapshot;
    EXPECT_EQ(atWarning["Konzentration"].toString(), QStringLiteral("12"));
    EXPECT_EQ(atWarning["Konzentrat"].toString(), QStringLiteral("24"));
    for (const char* key : {"KonzentrationColour", "KonzentratColour", "WasserColour"}) {
        EXPECT_EQ(atWarning[key].toString(), RedColour()) << key;
    }
    EXPECT_TRUE(atWarning["Command6Enabled"].toBool());
    EXPECT_EQ(atWarning["focus"].toString(), QStringLiteral("Command6"));

    const QVariantMap after = Snapshot(*form);
    EXPECT_EQ(after["Konzentration"].toString(), QStringLiteral("16"));
    EXPECT_EQ(after["Konzentrat"].toString(), QStringLiteral("16"));
    EXPECT_EQ(after["Wasser"].toString(), QStringLiteral("84"));
    EXPECT_EQ(after["Menge"].toString(), QStringLiteral("100"));
    // 200 litres take 12.5, so 100 litres take 6.25, which the caption shows with one decimal as
    // 6,2.
    EXPECT_EQ(after["Dauer"].toString(), QStringLiteral("6,2"));
    EXPECT_EQ(after["WasserColour"].toString(), RedColour());
    EXPECT_EQ(Focused(), QStringLiteral("Command6"));
}

// 5.6 + (5 - 5.6) * 1000 / 100 = -0.4 lies below the range and is raised to 0.5. The later steps
// use the raised value: 0.5 of concentrate and 99.5 of water in 100 litres. The order is the
// reverse of the high case, for the labels still have the button-text colour while the warning is
// open.
TEST_F(Form1Behaviour, LowConcentrationWarnsFirstThenShowsTheRaisedValueInRed) {
    Calculate("1000", "100", "5", "5,6");
    ASSERT_EQ(services.messages(), QStringList{QString::fromUtf8(LowConcentrationWarning.data(),
                                                                 LowConcentrationWarning.size())});
    const QVariantMap atWarning = services.calls.front().snapshot;
    EXPECT_EQ(atWarning["Konzentration"].toString(), QString());
    EXPECT_EQ(atWarning["KonzentrationColour"].toString(), ButtonTextColour());
    const QVariantMap after = Snapshot(*form);
    EXPECT_EQ(after["Konzentration"].toString(), QStringLiteral("0,5"));
    EXPECT_EQ(after["Konzentrat"].toString(), QStringLiteral("0,5"));
    EXPECT_EQ(after["Wasser"].toString(), QStringLiteral("99,5"));
    for (const char* key : {"KonzentrationColour", "KonzentratColour", "WasserColour"}) {
        EXPECT_EQ(after[key].toString(), RedColour()) << key;
    }
    EXPECT_EQ(in->Mischkonzentration, 0.5f);

    // An in-range calculation brings the button-text colour back.
    Calculate("1000", "200", "8", "7");
    EXPECT_EQ(Snapshot(*form)["WasserColour"].toString(), ButtonTextColour());
}

TEST_F(Form1Behaviour, OverflowResetsWarnsOverTheEmptyCompactWindowAndResetsAgain) {
    // Starting wide, with results and an out-of-range concentration: the range warning comes
    // first, the overflow warning stands over an emptied compact window, the red stays.
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    services.calls.clear();
    // 0 + 30 * 100 / 150 = 20 is too high a concentration, and a refill of 150 does not fit a
    // capacity of 100. One input set therefore raises both warnings, in that order.
    Calculate("100", "150", "30", "0");
    ASSERT_EQ(services.messages(),
              (QStringList{QString::fromUtf8(HighConcentrationWarning.data(),
                                             HighConcentrationWarning.size()),
                           QString::fromUtf8(OverflowWarning.data(), OverflowWarning.size())}));
    const QVariantMap atRange = services.calls[0].snapshot;
    EXPECT_EQ(atRange["layout"].toString(), QStringLiteral("wide"));
    const QVariantMap atOverflow = services.calls[1].snapshot;
    // Cleared while the message is open and again after it closes: the two snapshots cover the
    // reset on each side of the warning.
    ExpectCleared(atOverflow);
    EXPECT_EQ(atOverflow["focus"].toString(), QStringLiteral("tfBehälter"));
    const QVariantMap after = Snapshot(*form);
    ExpectCleared(after);
    EXPECT_EQ(after["KonzentrationColour"].toString(), RedColour());
    EXPECT_EQ(Focused(), QStringLiteral("tfBehälter"));
    // The first calculation left 12.5 here, so the zero shows that the duration was reset, while
    // Gesamtmenge below keeps its old value.
    EXPECT_EQ(in->Anmischdauer, 0.0f);
    EXPECT_EQ(in->Gesamtmenge, 200.0f);  // left from before: whole litres never ran
}

// 7 + (8 - 7) * 100 / 150 = 7.667 is rounded to 7.7 before it is used further: 150 * 7.7 / 100 =
// 11.55, and 150 - 11.55 = 138.45. The unrounded value would have given 11.5 of concentrate.
TEST_F(Form1Behaviour, OverflowExampleWritesTheFirstThreeCaptionsBeforeResetting) {
    // The captions 7,7 / 11,55 / 138,45 exist only between steps 3 and 4: catch them by
    // running the steps one by one.
    Fill("100", "150", "8", "7");
    // The steps must run in this order, as each one works on values left by those before it.
    in->przVollständigkeit();
    in->przRechnungKonzentration();
    in->przRechnungKonzentrat();
    in->przRechnungWasser();
    EXPECT_EQ(in->Konzentration->text(), QStringLiteral("7,7"));
    EXPECT_EQ(in->Konzentrat->text(), QStringLiteral("11,55"));
    EXPECT_EQ(in->Wasser->text(), QStringLiteral("138,45"));
    in->przPrüfroutine();
    // The last two steps run although the overflow has already reset the window. They must not
    // write any caption again or raise a second message.
    in->przÜbernahme();
    in->przDauer();
    ExpectCleared(Snapshot(*form));
    EXPECT_EQ(services.messages(),
              QStringList{QString::fromUtf8(OverflowWarning.data(), OverflowWarning.size())});
}

// The boundary case: only a refill larger than the capacity counts as an overflow. With both at
// 200 the whole filling is replaced, so the mix equals the target, 3 + (8 - 3) * 200 / 200 = 8,
// and needs 16 of concentrate.
TEST_F(Form1Behaviour, CapacityEqualToTheRefillIsNoOverflow) {
    Calculate("200", "200", "8", "3");
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(in->Konzentrat->text(), QStringLiteral("16"));
    EXPECT_EQ(in->Menge->text(), QStringLiteral("200"));
}

TEST_F(Form1Behaviour, CalculatingInTheWideLayoutUpdatesThePanelInPlace) {
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    Calculate("500", "80", "6", "5,2");
    const QVariantMap shot = Snapshot(*form);
    EXPECT_EQ(shot["layout"].toString(), QStringLiteral("wide"));
    EXPECT_EQ(shot["Konzentration"].toString(), QStringLiteral("10,2"));
    EXPECT_EQ(shot["Konzentrat"].toString(), QStringLiteral("8,16"));
    EXPECT_EQ(shot["Wasser"].toString(), QStringLiteral("71,84"));
    EXPECT_EQ(shot["Menge"].toString(), QStringLiteral("80"));
    EXPECT_EQ(shot["Dauer"].toString(), QStringLiteral("5"));
    EXPECT_EQ(Focused(), QStringLiteral("Command6"));
}

// One row of the arithmetic-failure table: the four texts, the single message expected and the box
// that gets the focus for correction.
struct FailureCase {
    const char* inputs[4];
    const char* message;
    const char* box;
};

TEST_F(Form1Behaviour, ACalculationThatCannotBeComputedSaysWhichInputToCorrectAndLeavesNoResult) {
    // All of these texts pass the number check and fail only in the arithmetic. A refill of 0 is a
    // division by zero. 1E+39 and -9E+39 exceed the float range of about 3.4E+38 in magnitude. In
    // the last row each input fits, but 999999 * 3E+38 / 200 = 1.5E+42 does not, so no single box
    // is named as too large.
    const FailureCase cases[] = {
        {{"1000", "0", "8", "7"},
         "Mit einer Nachfüllmenge von 0 kann nicht gerechnet werden. Bitte geben Sie eine "
         "Nachfüllmenge größer als 0 ein!",
         "tfNachfüllmenge"},
        {{"1000", "0", "8", "8"},  // zero divided by zero
         "Mit einer Nachfüllmenge von 0 kann nicht gerechnet werden. Bitte geben Sie eine "
         "Nachfüllmenge größer als 0 ein!",
         "tfNachfüllmenge"},
        {{"1E+39", "200", "8", "7"},
         "Das eingegebene Volumen Ihres Kühlschmierstoffbehälters ist zu groß, um damit zu "
         "rechnen. Bitte korrigieren Sie Ihre Eingabe!",
         "tfBehälter"},
        {{"1000", "200", "8", "-9E+39"},
         "Die eingegebene Istkonzentration ist zu groß, um damit zu rechnen. Bitte korrigieren "
         "Sie Ihre Eingabe!",
         "tfIstkonzentration"},
        {{"3E+38", "200", "999999", "0"},
         "Mit diesen Eingaben liegt das Ergebnis außerhalb des berechenbaren Bereichs. Bitte "
         "prüfen Sie Ihre Eingaben, besonders die benötigte Nachfüllmenge!",
         "tfNachfüllmenge"},
    };
    for (const FailureCase& c : cases) {
        // The first two rows share the same message, so the trace is built from the inputs; the
        // last one, 7 or 8, tells them apart.
        SCOPED_TRACE(c.inputs[0] + std::string(";") + c.inputs[1] + ";" + c.inputs[3]);
        Press(in->Command2);
        // A successful calculation and the wide layout come first, so that the blank captions, the
        // disabled button and the compact layout below have to be the work of the failure.
        Calculate("1000", "200", "8", "7");
        Press(in->Command6);
        services.calls.clear();
        Fill(QString::fromUtf8(c.inputs[0]), QString::fromUtf8(c.inputs[1]),
             QString::fromUtf8(c.inputs[2]), QString::fromUtf8(c.inputs[3]));
        Press(in->Command1);
        EXPECT_EQ(services.messages(), QStringList{QString::fromUtf8(c.message)});
        const QVariantMap shot = Snapshot(*form);
        // ExpectCleared does not fit here, because only the results are blanked. The inputs must
        // remain exactly as entered, so that the user can correct them.
        for (const char* key : ResultCaptions) {
            EXPECT_EQ(shot[key].toString(), QString()) << key;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shot[InputBoxes[i]].toString(), QString::fromUtf8(c.inputs[i]));
        }
        EXPECT_FALSE(shot["Command6Enabled"].toBool());
        EXPECT_EQ(in->berechnet, 0.0f);
        EXPECT_EQ(shot["layout"].toString(), QStringLiteral("compact"));
        EXPECT_EQ(Focused(), QString::fromUtf8(c.box));
    }
}

}  // namespace
}  // namespace kolvaron::form1test
