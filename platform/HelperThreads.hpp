// What the GUI thread does before a helper thread touches Qt, so that the helper can end safely
// on every platform the program is built for.
#pragma once

namespace kolvaron {

// Call on the GUI thread before starting a std::thread that reads images through Qt.
void PrepareImageReadingOnHelperThreads();

}  // namespace kolvaron
