// What the desktop program settles before it makes its QApplication.
#pragma once

namespace kolvaron {

// A program built as a Windows GUI program has no console: before text goes to stdout or
// stderr, it is connected to the console it was started from, if any. Elsewhere a no-op.
void UseParentConsole();

}  // namespace kolvaron
