// Values from outside (an option, an environment variable, a region's name) as a message on a
// terminal may show them: in double quotes, with every character a terminal acts on or does not
// show (C0 and C1 controls, DEL, bidirectional and zero-width formatting, line separators)
// written as \uXXXX, newline, tab and return as \n, \t, \r, quotes and backslashes escaped, and
// a byte that is no UTF-8 as \xHH. One rule for kolvaron-cli and the desktop program, so that
// both show the same value alike.
#pragma once

#include <string>
#include <string_view>

namespace kolvaron {

// What a long value is cut after, and what its whole length is counted in: kolvaron-cli counts
// the bytes it was given, the desktop program the characters of its Qt text.
enum class ShownCut { Bytes, Characters };
inline constexpr std::size_t ShownLimit = 64;

// The value quoted and escaped, cut after ShownLimit bytes or characters with its whole length
// said (" (gekürzt, insgesamt 100 Bytes)").
std::string ShownText(std::string_view utf8, ShownCut cut);

// The same escapes without quotes and cut, for whole lines such as Qt's messages.
std::string EscapedText(std::string_view utf8);

}  // namespace kolvaron
