// The one seam between the windows and the desktop: message boxes, the URL launcher, the
// printer, showing and closing windows, ending the program. Windows call nothing else of the
// desktop, so a test can put a recorder in place of every modal box, print and launch.
#pragma once

#include <QString>

class QWidget;

namespace kolvaron {

enum class WindowId { Form1, Form2, Form3 };

inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;

class DesktopServices {
  public:
    virtual ~DesktopServices() = default;

    // Box modal to the whole program, OK only, no icon, caption "Kolvaron". It belongs to the
    // window `owner` (shown over it, kept with it) while that window is open.
    virtual void ShowMessage(WindowId owner, const QString& text) = 0;
    // Yes/No box (Yes the default), no icon, modal and owned like ShowMessage's; returns
    // AnswerYes or AnswerNo.
    virtual int AskYesNo(WindowId owner, const QString& text, const QString& caption) = 0;
    // Opens the website base address followed by path ("" is the site root); returns at once.
    virtual void OpenWebPage(const QString& path) = 0;
    // Prints the window as it is shown now on the default printer: one complete job.
    virtual void PrintWindowImage(WindowId window) = 0;
    // Shows the window without owner and without blocking; creates it in its design state when
    // it is not open, brings it to the front when it is.
    virtual void OpenWindow(WindowId window) = 0;
    // Closes the window and discards it; a window that is not open stays closed.
    virtual void UnloadWindow(WindowId window) = 0;
    // Ends the program; no further handler runs.
    virtual void EndProgram() = 0;

    // The live window, or nullptr when it is not open.
    virtual QWidget* window(WindowId window) const = 0;
};

}  // namespace kolvaron
