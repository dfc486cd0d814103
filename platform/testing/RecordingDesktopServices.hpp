// A DesktopServices for tests: records every call in order, answers questions from a queue and
// shows no modal box, prints nothing and opens no page. Windows are real (shown on the offscreen
// platform) so focus, layout and reopening can be checked.
#pragma once

#include <QString>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "DesktopServices.hpp"

namespace kolvaron {

class WindowRegistry;

struct RecordedCall {
    enum class Op {
        ShowMessage,
        AskYesNo,
        OpenWebPage,
        PrintWindowImage,
        OpenWindow,
        UnloadWindow,
        EndProgram
    };
    Op op;
    QString text;     // ShowMessage, AskYesNo
    QString caption;  // AskYesNo
    QString path;     // OpenWebPage (the path as passed, without the base address)
    // ShowMessage and AskYesNo: the owner; PrintWindowImage, OpenWindow, UnloadWindow: the window
    WindowId window = WindowId::Form1;
    int answer = 0;        // AskYesNo: what was answered
    QVariantMap snapshot;  // ShowMessage, AskYesNo, PrintWindowImage: what `observe` returned then
};

class RecordingDesktopServices : public DesktopServices {
  public:
    RecordingDesktopServices();
    ~RecordingDesktopServices() override;

    // How to create each window when it is opened (same role as in QtDesktopServices).
    void setFactory(WindowId id, std::function<QWidget*()> factory);

    void ShowMessage(WindowId owner, const QString& text) override;
    int AskYesNo(WindowId owner, const QString& text, const QString& caption) override;
    void OpenWebPage(const QString& path) override;
    void PrintWindowImage(WindowId window) override;
    void OpenWindow(WindowId window) override;
    void UnloadWindow(WindowId window) override;
    void EndProgram() override;
    QWidget* window(WindowId window) const override;

    std::vector<RecordedCall> calls;
    std::deque<int> answers;               // next AskYesNo answers; AnswerNo when empty
    std::function<QVariantMap()> observe;  // called at each modal box and print
    bool ended = false;

    // Only the calls of one kind, in order.
    std::vector<RecordedCall> callsOf(RecordedCall::Op op) const;
    QStringList messages() const;  // texts of the ShowMessage calls

  private:
    std::unique_ptr<WindowRegistry> windows_;
};

}  // namespace kolvaron
