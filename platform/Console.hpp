// The command-line tool's standard streams, the same on every platform: UTF-8 in and out, and
// bytes passed through as they are (no CR LF translation, no Ctrl+Z as end of input), so its
// output is byte for byte the same on Windows and Linux.
#pragma once

namespace kolvaron {

// Call first in main(). On Windows it switches the console's code pages to UTF-8 and the
// streams to binary; elsewhere the streams are like that already and it does nothing.
void PrepareConsoleStreams();

}  // namespace kolvaron
