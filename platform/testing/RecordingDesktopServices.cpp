// The recording fake: nothing modal, printed or launched, but windows really open and close
// through the same registry as in the program, so a test sees the true window life cycle.
#include "RecordingDesktopServices.hpp"

#include <QStringList>
#include <utility>

#include "WindowRegistry.hpp"

namespace kolvaron {

// The registry exists from construction on, so the other methods use it without a null check.
RecordingDesktopServices::RecordingDesktopServices()
    : windows_(std::make_unique<WindowRegistry>()) {}

// Defined here because the header only forward-declares WindowRegistry, and unique_ptr needs the
// complete type to delete it. Windows still open are deleted with the registry.
RecordingDesktopServices::~RecordingDesktopServices() = default;

void RecordingDesktopServices::setFactory(WindowId id, std::function<QWidget*()> factory) {
    windows_->setFactory(id, std::move(factory));
}

void RecordingDesktopServices::ShowMessage(WindowId owner, const QString& text) {
    RecordedCall call{RecordedCall::Op::ShowMessage, text, {}, {}, owner, 0, {}};
    // The snapshot is taken before the call is appended, so an observer that reads calls does not
    // find this one yet.
    if (observe) {
        call.snapshot = observe();
    }
    calls.push_back(std::move(call));
}

int RecordingDesktopServices::AskYesNo(WindowId owner, const QString& text,
                                       const QString& caption) {
    // Each question uses up one queued answer: with one entry queued, the first call returns it
    // and the second returns AnswerNo.
    int answer = AnswerNo;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    RecordedCall call{RecordedCall::Op::AskYesNo, text, caption, {}, owner, answer, {}};
    if (observe) {
        call.snapshot = observe();
    }
    calls.push_back(std::move(call));
    return answer;
}

void RecordingDesktopServices::OpenWebPage(const QString& path) {
    // Form1 only fills the field, as no window is involved.
    calls.push_back({RecordedCall::Op::OpenWebPage, {}, {}, path, WindowId::Form1, 0, {}});
}

void RecordingDesktopServices::PrintWindowImage(WindowId window) {
    RecordedCall call{RecordedCall::Op::PrintWindowImage, {}, {}, {}, window, 0, {}};
    if (observe) {
        call.snapshot = observe();
    }
    calls.push_back(std::move(call));
}

void RecordingDesktopServices::OpenWindow(WindowId window) {
    // Recorded before acting: a load handler run by the factory records its own calls after.
    calls.push_back({RecordedCall::Op::OpenWindow, {}, {}, {}, window, 0, {}});
    // The returned pointer is dropped: without a factory nothing opens, yet the call stays
    // recorded.
    windows_->open(window);
}

void RecordingDesktopServices::UnloadWindow(WindowId window) {
    // Recorded even when the window is not open and unload does nothing.
    calls.push_back({RecordedCall::Op::UnloadWindow, {}, {}, {}, window, 0, {}});
    windows_->unload(window);
}

void RecordingDesktopServices::EndProgram() {
    calls.push_back({RecordedCall::Op::EndProgram, {}, {}, {}, WindowId::Form1, 0, {}});
    // Only the flag changes: open windows stay open and later calls are still recorded.
    ended = true;
}

QWidget* RecordingDesktopServices::window(WindowId window) const {
    return windows_->window(window);
}

// Returns copies, so later recording does not alter or invalidate the result.
std::vector<RecordedCall> RecordingDesktopServices::callsOf(RecordedCall::Op op) const {
    std::vector<RecordedCall> result;
    for (const RecordedCall& call : calls) {
        if (call.op == op) {
            result.push_back(call);
        }
    }
    return result;
}

QStringList RecordingDesktopServices::messages() const {
    QStringList result;
    for (const RecordedCall& call : calls) {
        // Question texts from AskYesNo are left out.
        if (call.op == RecordedCall::Op::ShowMessage) {
            result << call.text;
        }
    }
    return result;
}

}  // namespace kolvaron
