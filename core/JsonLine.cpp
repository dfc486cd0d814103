// The JSON line writer's slow paths: escaping, and moving to a larger buffer.
#include "JsonLine.hpp"

#include <algorithm>
#include <utility>

namespace kolvaron {

namespace {

// JSON's escape of one byte that needs one (a quote, a backslash, a control character): \u00XX,
// or with shortForms the two-character forms where JSON has them (\" \\ \n \t \r). Texts take
// the short forms; a number text's odd separator has always been written as \u00XX, and its
// bytes stay. Returns the end of what it wrote.
char* PutJsonEscape(char* at, unsigned char c, bool shortForms) {
    static constexpr char hex[] = "0123456789abcdef";
    *at++ = '\\';
    if (shortForms) {
        const char* const shortForm = c == '"'    ? "\""
                                      : c == '\\' ? "\\"
                                      : c == '\n' ? "n"
                                      : c == '\t' ? "t"
                                      : c == '\r' ? "r"
                                                  : nullptr;
        if (shortForm) {
            *at++ = *shortForm;
            return at;
        }
    }
    *at++ = 'u';
    *at++ = '0';
    *at++ = '0';
    *at++ = hex[c >> 4];
    *at++ = hex[c & 15];
    return at;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Runs that need no escape go in one piece.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!NeedsJsonEscape(c)) continue;
        out.append(text, run, i - run);
        run = i + 1;
        char escape[6];
        out.append(escape, PutJsonEscape(escape, c, true));
    }
    out.append(text, run);
    out += '"';
}

// At least doubles, so repeated growth stays cheap, yet always fits n more bytes: with 8000 of
// 8192 used, n = 500 gives 16384 and n = 20000 gives 28000. Pointers into the buffer taken before
// the call must not be used after it.
void JsonLineWriter::Grow(std::size_t n) {
    const std::size_t used = size();
    const std::size_t capacity = static_cast<std::size_t>(end_ - begin_);
    std::string larger(std::max(2 * capacity, used + n), '\0');
    // Copied before heap_ is replaced, since begin_ may point into the old heap_.
    std::memcpy(larger.data(), begin_, used);
    heap_ = std::move(larger);
    begin_ = heap_.data();
    at_ = begin_ + used;
    end_ = begin_ + heap_.size();
}

char* JsonLineWriter::PutEscaped(char* at, unsigned char c) {
    if (NeedsJsonEscape(c)) return PutJsonEscape(at, c, false);
    *at++ = static_cast<char>(c);
    return at;
}

}  // namespace kolvaron
