// The commands that lead away from the calculation: quit with confirmation, print, the two
// information windows and the web links, all seen through the recording services.
#include <QLabel>

#include "Form1Fixture.hpp"

namespace kolvaron::form1test {
namespace {

using Form1Commands = Form1Fixture;

// Deferred deletions are normally carried out when control returns to an event loop, which a test
// body does not do by itself. Sending them here, for every receiver, lets the QPointer checks that
// follow see whether a closed window is really gone.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST_F(Form1Commands, AnsweringNoLeavesEverythingAsItWas) {
    Calculate("1000", "200", "8", "7");
    // The wide panel and an open Form2 give the refused exit something it could disturb. The calls
    // made on the way are then cleared, so that the count below covers the confirmation alone.
    Press(in->Command6);
    Press(in->Command4);
    services.calls.clear();
    QVariantMap before = Snapshot(*form);
    // The click on Command3 can itself move the focus, so focus is left out of both snapshots.
    before.remove(QStringLiteral("focus"));

    services.answers.push_back(AnswerNo);
    Press(in->Command3);
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].op, Op::AskYesNo);
    EXPECT_EQ(services.calls[0].text, QStringLiteral("Wirklich beenden ?"));
    EXPECT_EQ(services.calls[0].caption, QStringLiteral("Beenden ?"));
    EXPECT_EQ(in->Antwort, 7.0f);
    QVariantMap after = Snapshot(*form);
    after.remove(QStringLiteral("focus"));
    // Antwort stores the answer just given and was checked on its own above, so it too is dropped
    // from both sides before the rest of the window is compared.
    after.remove(QStringLiteral("Antwort"));
    before.remove(QStringLiteral("Antwort"));
    EXPECT_EQ(after, before);
    EXPECT_NE(services.window(WindowId::Form2), nullptr);
    EXPECT_FALSE(services.ended);
}

TEST_F(Form1Commands, AnsweringYesWithNoInformationWindowClosesOnlyTheCalculator) {
    services.answers.push_back(AnswerYes);
    Press(in->Command3);
    std::vector<std::pair<Op, WindowId>> seen;
    for (const RecordedCall& call : services.calls) {
        seen.emplace_back(call.op, call.window);
    }
    // Comparing whole pairs fixes the number, order and target of the calls at once: the question
    // first, the calculator last of the three windows, and the end of the program after them.
    const std::vector<std::pair<Op, WindowId>> expected = {
        {Op::AskYesNo, WindowId::Form1},     {Op::UnloadWindow, WindowId::Form3},
        {Op::UnloadWindow, WindowId::Form2}, {Op::UnloadWindow, WindowId::Form1},
        {Op::EndProgram, WindowId::Form1},
    };
    EXPECT_EQ(seen, expected);
    // Form3 and Form2 are asked to unload although neither was opened. The counters show that no
    // window was created merely to be closed.
    EXPECT_EQ(form2Created, 0);
    EXPECT_EQ(form3Created, 0);
    EXPECT_TRUE(services.ended);
    DeleteClosedWindows();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Form1Commands, AnsweringYesClosesTheDeviceWindowThenTheImprintThenTheCalculator) {
    Press(in->Command4);
    Press(in->Command5);
    // These pointers are taken while the windows are open, because services.window() returns null
    // after the unload. A QPointer clears itself only when its object is destroyed, which is what
    // the last checks need.
    QPointer<QWidget> form2 = services.window(WindowId::Form2);
    QPointer<QWidget> form3 = services.window(WindowId::Form3);
    ASSERT_TRUE(form2 && form3);
    services.calls.clear();

    services.answers.push_back(AnswerYes);
    Press(in->Command3);
    std::vector<Op> ops;
    std::vector<WindowId> unloaded;
    for (const RecordedCall& call : services.calls) {
        ops.push_back(call.op);
        if (call.op == Op::UnloadWindow) {
            unloaded.push_back(call.window);
        }
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::AskYesNo, Op::UnloadWindow, Op::UnloadWindow,
                                    Op::UnloadWindow, Op::EndProgram}));
    EXPECT_EQ(unloaded, (std::vector<WindowId>{WindowId::Form3, WindowId::Form2, WindowId::Form1}));
    EXPECT_EQ(services.window(WindowId::Form2), nullptr);
    EXPECT_EQ(services.window(WindowId::Form3), nullptr);
    EXPECT_EQ(services.window(WindowId::Form1), nullptr);
    DeleteClosedWindows();
    EXPECT_TRUE(form2.isNull());
    EXPECT_TRUE(form3.isNull());
    EXPECT_TRUE(form.isNull());
}

TEST_F(Form1Commands, PrintingBeforeAnyCalculationPrintsTheEmptyCompactWindow) {
    Press(in->Command7);
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].op, Op::PrintWindowImage);
    EXPECT_EQ(services.calls[0].window, WindowId::Form1);
    EXPECT_EQ(services.calls[0].snapshot["layout"].toString(), QStringLiteral("compact"));
    EXPECT_EQ(services.calls[0].snapshot["Konzentration"].toString(), QString());

    // And each press is one print, of the window as it is then.
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    Press(in->Command7);
    // The calls were not cleared after the first print, so that one is still at index 0 and the
    // new one is at index 1. Filtering by operation keeps calls of other kinds from shifting these
    // positions.
    const auto prints = services.callsOf(Op::PrintWindowImage);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].snapshot["layout"].toString(), QStringLiteral("wide"));
    // The decimal comma comes from the German number format that the fixture uses unless told
    // otherwise.
    EXPECT_EQ(prints[1].snapshot["Dauer"].toString(), QStringLiteral("12,5"));
    EXPECT_TRUE(services.messages().isEmpty());
}

TEST_F(Form1Commands, InformationButtonsOpenOneCopyOfEachWindowAndChangeNothingHere) {
    Calculate("1000", "200", "8", "7");
    services.calls.clear();
    const QVariantMap before = Snapshot(*form);
    Press(in->Command4);
    Press(in->Command4);
    Press(in->Command5);
    EXPECT_EQ(form2Created, 1);
    EXPECT_EQ(form3Created, 1);
    // Three presses give three recorded requests, Form2, Form2 and Form3, but only two windows:
    // the second press on Command4 reaches the service without running the factory again.
    const auto opened = services.callsOf(Op::OpenWindow);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].window, WindowId::Form2);
    EXPECT_EQ(opened[2].window, WindowId::Form3);
    QVariantMap after = Snapshot(*form);
    after.remove(QStringLiteral("focus"));
    QVariantMap expected = before;
    expected.remove(QStringLiteral("focus"));
    EXPECT_EQ(after, expected);

    // Closed, it opens again anew.
    services.UnloadWindow(WindowId::Form2);
    Press(in->Command4);
    EXPECT_EQ(form2Created, 2);
}

TEST_F(Form1Commands, EveryLinkOpensItsPagePath) {
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);  // the product pictures are in the wide panel
    services.calls.clear();
    const struct {
        const char* control;
        const char* path;
    } links[] = {
        {"Image1", ""},
        {"Image5", "/catalog/oelskimmer/tavelo.html"},
        {"Image6", "/catalog/oelskimmer/skimmer.html"},
        {"Image7", "/catalog/oelskimmer/mikrobeluefter.html"},
        {"Image8", "/catalog/oelskimmer/pv.html"},
        {"Command8", "/AktuelleAktion/Aktion.pdf"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.control);
        // Clearing in each round makes the size check below mean exactly one call for this click,
        // whatever the earlier links recorded.
        services.calls.clear();
        // The table mixes pictures with a push button, so each control is looked up by object name
        // as a plain QWidget.
        QWidget* control = form->findChild<QWidget*>(QString::fromUtf8(link.control));
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        ASSERT_EQ(services.calls.size(), 1u);
        EXPECT_EQ(services.calls[0].op, Op::OpenWebPage);
        EXPECT_EQ(services.calls[0].path, QString::fromUtf8(link.path));
    }
    EXPECT_EQ(form->layout(), Form1::Layout::Wide);
}

TEST_F(Form1Commands, NoOtherLabelOrPictureReactsToTheMouse) {
    // The search goes through all levels of children, so labels inside panels are included. The
    // five names skipped are the pictures in the table of links above; a new clickable label has
    // to be added in both places.
    for (QLabel* label : form->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name == QStringLiteral("Image1") || name == QStringLiteral("Image5") ||
            name == QStringLiteral("Image6") || name == QStringLiteral("Image7") ||
            name == QStringLiteral("Image8")) {
            continue;
        }
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    // SetUp empties the recording after loading, so any call found here must come from one of
    // these clicks.
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
}  // namespace kolvaron::form1test
