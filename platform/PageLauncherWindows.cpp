// On Windows the shell reports a failed open itself, through QDesktopServices::openUrl's
// result: nothing is watched here.
#include "PageLauncher.hpp"

namespace kolvaron {

QString WatchedPageOpener() { return {}; }

bool LaunchWatched(QObject*, const QString&, const QString&, std::function<void()>, int) {
    return false;
}

}  // namespace kolvaron
