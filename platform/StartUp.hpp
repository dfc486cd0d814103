// What the desktop program settles before and while it makes its QApplication: a scale factor
// that Qt would take at face value, a console for text output, and a start where no window
// system can be reached (Qt answers that with an English hint and an abort that dumps core;
// here the user reads in German what is missing and how to start, and the status is 1).
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

namespace kolvaron {

// QT_SCALE_FACTOR values that still give the calculator window a usable size on a screen.
inline constexpr double MinScaleFactor = 0.5;
inline constexpr double MaxScaleFactor = 4.0;

// Removes QT_SCALE_FACTOR from the environment unless it is a finite number within
// [MinScaleFactor, MaxScaleFactor], read as Qt reads it. Returns the German warning for the
// user (one line), or an empty string when the value stays or none is set.
std::string DropUnusableScaleFactor();

// A program built as a Windows GUI program has no console: before text goes to stdout or
// stderr, it is connected to the console it was started from, if any. Elsewhere a no-op.
void UseParentConsole();

// The German text for a start without a window system; `details` are the lines Qt wrote.
std::string NoWindowSystemMessage(const std::vector<std::string>& details);
// The platform's lines of that text: where a window system comes from and how to start in one.
std::string WindowSystemHint();

// Lives while the QApplication is made. Qt's messages of that time are held back and passed on
// when the guard ends; if Qt gives up on the window system, the German message and Qt's held
// lines go to stderr and the process ends at once with status 1.
class WindowSystemGuard {
  public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace kolvaron
