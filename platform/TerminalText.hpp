// Text the desktop program writes to a terminal: values from the environment shown so that a
// terminal cannot act on them (a DISPLAY holding escape sequences was echoed raw into the
// start-up message), and the few texts of --help and --version written with their errors seen.
#pragma once

#include <QString>
#include <string>

namespace kolvaron {

// The text in double quotes, UTF-8, with every character a terminal acts on or does not show
// (C0 and C1 controls, DEL, bidirectional and zero-width formatting, line separators) written
// as \uXXXX, newline, tab and return as \n, \t, \r, and quotes and backslashes escaped. Long
// texts are cut at 64 characters, with their full length said.
std::string ShownForTerminal(const QString& text);

// The same escapes without quotes and cut, for whole lines such as Qt's messages.
std::string EscapedForTerminal(const QString& text);

// Writes text to standard output and flushes it. Returns 0, or 74 after saying on standard
// error in German why the text could not be written (a full disk, a closed stream, a reader
// that has gone: SIGPIPE is ignored for it).
int PrintInformation(const std::string& text);

}  // namespace kolvaron
