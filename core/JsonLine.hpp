// Writing one JSON line piece by piece into a buffer that grows when a piece does not fit. The
// answer lines are small, so they start in the caller's buffer (on the stack) and only an
// outlandish line moves to the heap; no piece is ever written past the room at hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "NumberText.hpp"

namespace kolvaron {

// Appends text to out as a JSON string, quotes included, escaping what JSON requires.
void AppendJsonString(std::string& out, std::string_view text);

constexpr bool NeedsNoJsonEscape(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
}

// The number texts of recently written values, for a writer that writes the same values again
// and again (a plan's rounds, a batch's amounts). The text of a value depends on the decimal
// separator alone, so the cache forgets everything when another separator comes.
class NumberTextCache {
  public:
    static constexpr std::size_t Room = 27;

    // Readies the cache for numbers in format; false when its separator is too long to keep
    // texts for. Texts kept for another separator are forgotten.
    bool Use(const NumberFormat& format);
    // The text of value in the format last readied, written into the cache when it is not
    // there. Room bytes may be read from its start.
    std::string_view Text(float value);

  private:
    struct Entry {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: empty
        char text[Room];
    };
    std::array<Entry, 1024> entries_{};
    std::string separator_;
    const NumberFormat* format_ = nullptr;
};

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
    // Numbers from here on, in format and needing no escape, take their texts from cache.
    void UseCache(NumberTextCache* cache, const NumberFormat& format) {
        cache_ = cache->Use(format) ? cache : nullptr;
    }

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
        if (!escape && cache_) {
            // The whole entry is copied: a fixed size copies fastest.
            Reserve(2 + NumberTextCache::Room);
            *at_++ = '"';
            const std::string_view text = cache_->Text(*value);
            std::memcpy(at_, text.data(), NumberTextCache::Room);
            at_ += text.size();
            *at_++ = '"';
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
    NumberTextCache* cache_ = nullptr;
};

}  // namespace kolvaron
