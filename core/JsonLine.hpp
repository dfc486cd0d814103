// Writing one JSON line piece by piece into a buffer that grows when a piece does not fit. The
// answer lines are small, so they start in the caller's buffer (on the stack) and only an
// outlandish line moves to the heap; no piece is ever written past the room at hand.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FastNumbers.hpp"
#include "NumberText.hpp"

namespace kolvaron {

// Appends text to out as a JSON string, quotes included, escaping what JSON requires.
void AppendJsonString(std::string& out, std::string_view text);

// What JSON escapes in a string: quotes, backslashes and control characters.
constexpr bool NeedsJsonEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

constexpr bool NeedsNoJsonEscape(std::string_view text) {
    for (char c : text)
        if (NeedsJsonEscape(static_cast<unsigned char>(c))) return false;
    return true;
}

class JsonLineWriter {
  public:
    // buffer is where the line starts; it is the caller's, so that the number writer, handed
    // a pointer into it, cannot be thought to move the writer's own position.
    JsonLineWriter(char* buffer, std::size_t size)
        : begin_(buffer), at_(buffer), end_(buffer + size) {}
    JsonLineWriter(const JsonLineWriter&) = delete;
    JsonLineWriter& operator=(const JsonLineWriter&) = delete;

    void AppendTo(std::string& out) const {
        out.append(begin_, static_cast<std::size_t>(at_ - begin_));
    }
    std::size_t size() const { return static_cast<std::size_t>(at_ - begin_); }
    // Where the next n bytes may go, for a caller that writes them itself and then says where
    // it stopped with MoveTo. (The line may move to a larger buffer on the way.)
    char* Room(std::size_t n) {
        Reserve(n);
        return at_;
    }
    void MoveTo(char* at) { at_ = at; }

    template <std::size_t N>
    void Put(const char (&literal)[N]) {
        Reserve(N - 1);
        std::memcpy(at_, literal, N - 1);
        at_ += N - 1;
    }
    void Put(std::string_view text) {
        Reserve(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // Again the length bytes written from offset on, earlier in this line.
    void PutEarlier(std::size_t offset, std::size_t length) {
        Reserve(length);
        std::memcpy(at_, begin_ + offset, length);
        at_ += length;
    }
    // A text that needs no escape (the program's own), in quotes.
    void PutQuoted(std::string_view text) {
        Reserve(text.size() + 2);
        *at_++ = '"';
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        *at_++ = '"';
    }
    // A number text holds digits, signs, E and the decimal separator: when the separator needs
    // no escape, neither does the text.
    void PutNumber(std::optional<float> value, const NumberFormat& format, bool escape) {
        if (!value) {
            Put("null");
            return;
        }
        Reserve(2 + (escape ? 6 : 1) * NumberTextCapacity(format));
        *at_++ = '"';
        if (!escape) {
            at_ = FormatNumberText(*value, format, at_);
        } else {
            const std::string text = FormatNumberText(*value, format);
            for (const char c : text) at_ = PutEscaped(at_, static_cast<unsigned char>(c));
        }
        *at_++ = '"';
    }

  private:
    void Reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
    }
    void Grow(std::size_t n);
    static char* PutEscaped(char* at, unsigned char c);

    std::string heap_;  // the line once it outgrows the caller's buffer
    char* begin_;
    char* at_;
    char* end_;
};

}  // namespace kolvaron
