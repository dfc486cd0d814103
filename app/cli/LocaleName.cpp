// Checked by hand rather than by a regular expression: the rules are short, and a name of any
// length is refused in one pass.
#include "LocaleName.hpp"

#include <cstdint>

namespace kolvaron::cli {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

template <typename Pred>
bool All(std::string_view text, Pred pred) {
    for (char c : text)
        if (!pred(c)) return false;
    return true;
}

// Codesets such as UTF-8, utf8, ISO-8859-15, ANSI_X3.4-1968; modifiers such as euro, latin.
constexpr std::size_t MaxPartLength = 32;

bool IsCodeset(std::string_view s) {
    return !s.empty() && s.size() <= MaxPartLength && IsAlnum(s[0]) &&
           All(s, [](char c) { return IsAlnum(c) || c == '-' || c == '_' || c == '.'; });
}

bool IsModifier(std::string_view s) {
    return !s.empty() && s.size() <= MaxPartLength &&
           All(s, [](char c) { return IsAlnum(c) || c == '-' || c == '_'; });
}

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

}  // namespace

LocaleNameKind ClassifyLocaleName(std::string_view name) {
    std::string_view base = name;
    if (const std::size_t at = base.find('@'); at != std::string_view::npos) {
        if (!IsModifier(base.substr(at + 1))) return LocaleNameKind::Invalid;
        base = base.substr(0, at);
    }
    if (const std::size_t dot = base.find('.'); dot != std::string_view::npos) {
        if (!IsCodeset(base.substr(dot + 1))) return LocaleNameKind::Invalid;
        base = base.substr(0, dot);
    }
    if (base == "C" || base == "POSIX") return LocaleNameKind::C;

    std::string_view language = base, territory;
    // '-' as well as '_': Windows shows and stores its regional names as de-CH.
    if (const std::size_t separator = base.find_first_of("_-");
        separator != std::string_view::npos) {
        language = base.substr(0, separator);
        territory = base.substr(separator + 1);
        // Two letters, or three digits for a region such as 419 (Latin America).
        const bool valid = (territory.size() == 2 && All(territory, IsLetter)) ||
                           (territory.size() == 3 && All(territory, IsDigit));
        if (!valid) return LocaleNameKind::Invalid;
    }
    if (language.size() < 2 || language.size() > 3 || !All(language, IsLetter))
        return LocaleNameKind::Invalid;
    return LocaleNameKind::Regional;
}

std::string ShownName(std::string_view utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    constexpr std::size_t MaxShown = 64;
    std::string shown = "\"";
    std::size_t i = 0;
    while (i < utf8.size() && i < MaxShown) {
        const std::size_t start = i;
        const std::uint32_t c = Decode(utf8, i);
        if (c & 0x80000000u) {
            shown += "\\x";
            shown += hex[(c >> 4) & 15];
            shown += hex[c & 15];
        } else if (c == '\\' || c == '"') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (MustEscape(c)) {
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) shown += hex[(c >> shift) & 15];
        } else {
            shown.append(utf8, start, i - start);
        }
    }
    shown += '"';
    if (i < utf8.size()) shown += " (gekürzt, insgesamt " + std::to_string(utf8.size()) + " Bytes)";
    return shown;
}

}  // namespace kolvaron::cli
