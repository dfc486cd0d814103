// Hands a web address to the desktop's opener and tells the caller when that opener fails.
// Qt starts xdg-open detached and reports success as soon as it has been started, so a
// missing or broken browser set-up (xdg-open exits 3 when BROWSER names no program) reached
// the user as nothing at all. Here the opener runs detached as well, but its exit status is
// watched.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace kolvaron {

// How long after the start a failing opener still counts as a failed open. An opener that
// waits for the browser it started (xdg-open without a desktop environment does) ends only
// with that browser, maybe hours later: its status then says nothing about the open.
inline constexpr int LaunchWatchMilliseconds = 15000;

// The program the desktop opens addresses with, as Qt would pick it on this platform and
// display: xdg-open from PATH, else BROWSER. Empty where Qt's own opener is the right one
// (Windows, where ShellExecute reports failures itself; the offscreen platform; no opener).
QString WatchedPageOpener();

// Starts `program address` in a session of its own (it outlives this program) and calls
// onFailure on this thread when the program cannot be started, exits with a non-zero status
// or is killed by a signal within watchMilliseconds, unless context is gone by then. Nothing
// of the watch outlives that limit or this program. Returns false, calling nothing, when it
// cannot even fork.
bool LaunchWatched(QObject* context, const QString& program, const QString& address,
                   std::function<void()> onFailure,
                   int watchMilliseconds = LaunchWatchMilliseconds);

}  // namespace kolvaron
