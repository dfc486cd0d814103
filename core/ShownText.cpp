// One pass over the UTF-8 text, decoding each sequence to decide how it is shown.
#include "ShownText.hpp"

#include <cstdint>

#include "Catalogue.hpp"

namespace kolvaron {

namespace {

// Code points a terminal acts on or does not show: C0 and C1 controls, DEL, line and paragraph
// separators, bidirectional and zero-width formatting, the byte-order mark.
bool MustEscape(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x2069) || c == 0xfeff;
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte comes back alone, as 0x80000000 | byte.
std::uint32_t Decode(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    const std::size_t length = b < 0x80                ? 1
                               : b >= 0xc2 && b < 0xe0 ? 2
                               : b >= 0xe0 && b < 0xf0 ? 3
                               : b >= 0xf0 && b < 0xf5 ? 4
                                                       : 0;
    if (length == 1) return text[i++] & 0x7f;
    bool valid = length != 0 && i + length <= text.size();
    std::uint32_t c = length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
    for (std::size_t k = 1; valid && k < length; ++k) {
        valid = (byte(i + k) & 0xc0) == 0x80;
        c = (c << 6) | (byte(i + k) & 0x3f);
    }
    if (valid && ((length == 3 && (c < 0x800 || (c >= 0xd800 && c < 0xe000))) ||
                  (length == 4 && (c < 0x10000 || c > 0x10ffff))))
        valid = false;
    if (!valid) return 0x80000000u | byte(i++);
    i += length;
    return c;
}

// Appends the escaped text up to limit bytes or characters (none: all); returns where it stopped
// and, in count, how many characters it took.
std::size_t AppendEscaped(std::string& out, std::string_view utf8, ShownCut cut, std::size_t limit,
                          std::size_t& count) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::size_t i = 0;
    count = 0;
    while (i < utf8.size() && (cut == ShownCut::Bytes ? i : count) < limit) {
        const std::size_t start = i;
        const std::uint32_t c = Decode(utf8, i);
        ++count;
        if (c & 0x80000000u) {
            out += "\\x";
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (MustEscape(c)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
        } else {
            out.append(utf8, start, i - start);
        }
    }
    return i;
}

}  // namespace

std::string ShownText(std::string_view utf8, ShownCut cut) {
    std::string shown = "\"";
    std::size_t count = 0;
    const std::size_t stopped = AppendEscaped(shown, utf8, cut, ShownLimit, count);
    shown += '"';
    if (stopped < utf8.size()) {
        std::size_t total = utf8.size();
        if (cut == ShownCut::Characters) {
            std::size_t rest = 0;
            std::string ignored;
            AppendEscaped(ignored, utf8.substr(stopped), cut, std::string_view::npos, rest);
            total = count + rest;
        }
        const std::string n = std::to_string(total);
        AppendFormatted(shown,
                        PluralText(cut == ShownCut::Bytes ? TextId::Shown_CutBytes
                                                          : TextId::Shown_CutCharacters,
                                   total),
                        {{"Anzahl", n}});
    }
    return shown;
}

std::string EscapedText(std::string_view utf8) {
    std::string shown;
    std::size_t count = 0;
    AppendEscaped(shown, utf8, ShownCut::Characters, std::string_view::npos, count);
    return shown;
}

}  // namespace kolvaron
