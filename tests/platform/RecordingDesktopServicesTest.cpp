// The recording fake that the window tests rely on: calls in order, answers from the queue,
// snapshots taken while a box would be open, real windows, and no real end of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "ModalGuard.hpp"
#include "RecordingDesktopServices.hpp"

namespace kolvaron {
namespace {

using Op = RecordedCall::Op;

// Each test gets a fresh fake, while the base class guards against boxes that really open:
// ShowMessage, AskYesNo and PrintWindowImage must be recorded here without showing anything.
class RecordingDesktopServicesTest : public guitest::ExpectNoModal {
  protected:
    void TearDown() override {
        fake.reset();
        // Objects given to deleteLater wait for an event loop, and none runs here, so their
        // deletion is delivered by hand before the base class finishes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoModal::TearDown();
    }
    std::unique_ptr<RecordingDesktopServices> fake = std::make_unique<RecordingDesktopServices>();
};

TEST_F(RecordingDesktopServicesTest, RecordsEveryCallInOrderWithItsArguments) {
    fake->ShowMessage(WindowId::Form2, QStringLiteral("Bitte Behälter eingeben!"));
    fake->OpenWebPage(QStringLiteral("/AktuelleAktion/Aktion.pdf"));
    fake->PrintWindowImage(WindowId::Form1);
    fake->AskYesNo(WindowId::Form3, QStringLiteral("Wirklich beenden ?"),
                   QStringLiteral("Beenden ?"));
    // No factory was set and Form3 was never opened, yet the call must still be recorded.
    fake->UnloadWindow(WindowId::Form3);
    fake->EndProgram();

    // An assertion that stops the test, because the indexes up to 4 below would run past the end
    // of a shorter list.
    ASSERT_EQ(fake->calls.size(), 6u);
    std::vector<Op> ops;
    for (const RecordedCall& c : fake->calls) {
        ops.push_back(c.op);
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::ShowMessage, Op::OpenWebPage, Op::PrintWindowImage,
                                    Op::AskYesNo, Op::UnloadWindow, Op::EndProgram}));
    EXPECT_EQ(fake->calls[0].text, QStringLiteral("Bitte Behälter eingeben!"));
    EXPECT_EQ(fake->calls[0].window, WindowId::Form2);  // the owner of the box
    EXPECT_EQ(fake->calls[1].path, QStringLiteral("/AktuelleAktion/Aktion.pdf"));
    EXPECT_EQ(fake->calls[2].window, WindowId::Form1);
    EXPECT_EQ(fake->calls[3].text, QStringLiteral("Wirklich beenden ?"));
    EXPECT_EQ(fake->calls[3].caption, QStringLiteral("Beenden ?"));
    EXPECT_EQ(fake->calls[3].window, WindowId::Form3);
    EXPECT_EQ(fake->calls[4].window, WindowId::Form3);
    EXPECT_TRUE(fake->ended);
    // Only the ShowMessage text counts as a message; the question put by AskYesNo is left out.
    EXPECT_EQ(fake->messages(), QStringList{QStringLiteral("Bitte Behälter eingeben!")});
    EXPECT_EQ(fake->callsOf(Op::EndProgram).size(), 1u);
}

TEST_F(RecordingDesktopServicesTest, AnswersFromTheQueueThenNo) {
    // Three answers for four questions: the first three calls use them up in order, and the fourth
    // finds the queue empty and gets AnswerNo.
    fake->answers = {AnswerYes, AnswerNo, AnswerYes};
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) {
        got.push_back(fake->AskYesNo(WindowId::Form1, QStringLiteral("?"), QStringLiteral("?")));
    }
    EXPECT_EQ(got, (std::vector<int>{AnswerYes, AnswerNo, AnswerYes, AnswerNo}));
    const auto asked = fake->callsOf(Op::AskYesNo);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].answer, AnswerYes);
    EXPECT_EQ(asked[3].answer, AnswerNo);
}

TEST_F(RecordingDesktopServicesTest, SnapshotsAreTakenAtTheMomentOfTheBoxOrPrint) {
    int moment = 0;
    // Captured by reference, so each snapshot reads the value at the time of its call; a copy
    // would stay 0 throughout.
    fake->observe = [&moment] { return QVariantMap{{QStringLiteral("moment"), moment}}; };
    moment = 1;
    fake->ShowMessage(WindowId::Form1, QStringLiteral("a"));
    moment = 2;
    fake->AskYesNo(WindowId::Form1, QStringLiteral("b"), QStringLiteral("c"));
    moment = 3;
    fake->PrintWindowImage(WindowId::Form1);
    moment = 4;
    fake->OpenWebPage(QString());  // no box: no snapshot
    ASSERT_EQ(fake->calls.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // Call 0 was made at moment 1 and call 2 at moment 3, hence i + 1; a snapshot taken only
        // now would hold 4.
        EXPECT_EQ(fake->calls[i].snapshot.value(QStringLiteral("moment")).toInt(), i + 1);
    }
    EXPECT_TRUE(fake->calls[3].snapshot.isEmpty());
}

TEST_F(RecordingDesktopServicesTest, WindowsReallyOpenOnceAndUnloadToTheirDesignState) {
    int created = 0;
    fake->setFactory(WindowId::Form2, [&created] {
        ++created;
        auto* w = new QWidget;
        // As a child of the window, the line edit is deleted with it and can be found by
        // findChild.
        new QLineEdit(w);
        return w;
    });
    fake->OpenWindow(WindowId::Form2);
    // Opening an open window keeps it, so the factory has still run only once.
    fake->OpenWindow(WindowId::Form2);
    QWidget* w = fake->window(WindowId::Form2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(created, 1);
    // Marks this window as used: the one built after the unload must come up with an empty line
    // edit.
    w->findChild<QLineEdit*>()->setText(QStringLiteral("x"));

    fake->UnloadWindow(WindowId::Form2);
    EXPECT_EQ(fake->window(WindowId::Form2), nullptr);
    fake->OpenWindow(WindowId::Form2);
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(fake->window(WindowId::Form2)->findChild<QLineEdit*>()->text().isEmpty());
    // Two opens before the unload and one after it; the repeated open is recorded although it
    // created nothing.
    EXPECT_EQ(fake->callsOf(Op::OpenWindow).size(), 3u);
    EXPECT_EQ(fake->callsOf(Op::UnloadWindow).size(), 1u);
}

TEST_F(RecordingDesktopServicesTest, ClosingTheMainWindowDoesNotEndTheTestProgram) {
    fake->setFactory(WindowId::Form1, [] { return new QWidget; });
    fake->OpenWindow(WindowId::Form1);
    // Closes the widget itself, past the fake's UnloadWindow, and the fake must still notice that
    // the window is gone.
    fake->window(WindowId::Form1)->close();
    // Lets events posted by the close run before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fake->ended);
    EXPECT_EQ(fake->window(WindowId::Form1), nullptr);
}

}  // namespace
}  // namespace kolvaron
