// The JSON line writer's slow paths: escaping, and moving to a larger buffer.
#include "JsonLine.hpp"

#include <algorithm>
#include <utility>

namespace kolvaron {

// Writes text as JSON strings and keeps the line buffer large enough. AppendJsonString works on a
// std::string and copies unescaped runs whole: for a"b it appends a, then the escaped quote, then
// b from index 2. JsonLineWriter writes through raw pointers instead, escaping byte by byte in
// PutEscaped and replacing its buffer in Grow.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    // Runs that need no escape go in one piece.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(escape, sizeof escape);
            }
        }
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
    static constexpr char hex[] = "0123456789abcdef";
    if (c >= 0x20 && c != '"' && c != '\\') {
        *at++ = static_cast<char>(c);
    } else {
        const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        std::memcpy(at, escape, sizeof escape);
        at += sizeof escape;
    }
    return at;
}

}  // namespace kolvaron
