// The default printer's name, asked of the print system without letting it hold the window.
// A print server that accepts the connection and then never answers (hung, or stopped) keeps
// libcups waiting for a minute per request; asked on the UI thread, the window froze that long
// with no word. The question goes to a helper thread; the window keeps painting meanwhile.
#pragma once

#include <QString>
#include <optional>

namespace kolvaron {

// How long "Drucken" waits for the print system to name its default printer.
inline constexpr int PrinterLookupMilliseconds = 4000;

// The default printer's name ("" when none is set up), or nullopt when the print system gave
// no answer within timeoutMs. Meanwhile the event loop runs without user input, so the windows
// repaint and answer the desktop while no click or key can start anything. A lookup that is
// still waiting from an earlier call is waited for again rather than asked a second time.
std::optional<QString> DefaultPrinterName(int timeoutMs = PrinterLookupMilliseconds);

}  // namespace kolvaron
