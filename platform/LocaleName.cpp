// Checked by hand rather than by a regular expression: the rules are short, and a name of any
// length is refused in one pass.
#include "LocaleName.hpp"

#include <cstddef>

namespace kolvaron {

namespace {

// Plain ASCII ranges, so the answer does not hang on the C locale as isalpha's does, and a byte of
// a UTF-8 "ü" is simply no letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

// True for an empty text, so each caller has to check the length itself.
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

}  // namespace

bool IsLanguageCode(std::string_view part) {
    return part.size() >= 2 && part.size() <= 3 && All(part, IsLetter);
}

bool IsScriptCode(std::string_view part) { return part.size() == 4 && All(part, IsLetter); }

bool IsTerritoryCode(std::string_view part) {
    return (part.size() == 2 && All(part, IsLetter)) || (part.size() == 3 && All(part, IsDigit));
}

// Strips from the right: "de_CH.UTF-8@euro" loses "euro", then "UTF-8", and leaves "de_CH" to
// split into language and territory.
LocaleNameKind ClassifyLocaleName(std::string_view name) {
    std::string_view base = name;
    // The modifier goes first: '@' is no codeset character, so "UTF-8@euro" would fail as a
    // codeset. A bare trailing '@' is refused too.
    if (const std::size_t at = base.find('@'); at != std::string_view::npos) {
        if (!IsModifier(base.substr(at + 1))) return LocaleNameKind::Invalid;
        base = base.substr(0, at);
    }
    // Cuts at the first dot; later ones belong to the codeset, as in "ANSI_X3.4-1968".
    if (const std::size_t dot = base.find('.'); dot != std::string_view::npos) {
        if (!IsCodeset(base.substr(dot + 1))) return LocaleNameKind::Invalid;
        base = base.substr(0, dot);
    }
    // Tested after the cuts, so "C.UTF-8" counts as C, and before the language check, which would
    // refuse a single letter.
    if (IsCLocale(base)) return LocaleNameKind::C;

    std::string_view language = base;
    std::size_t separator = 0;
    while (separator < base.size() && !IsLocalePartSeparator(base[separator])) ++separator;
    if (separator < base.size()) {
        language = base.substr(0, separator);
        // All that follows the first separator must be the territory: "de_" and "zh_Hant_TW" are
        // both Invalid.
        if (!IsTerritoryCode(base.substr(separator + 1))) return LocaleNameKind::Invalid;
    }
    // An empty name gets this far and fails on its length.
    return IsLanguageCode(language) ? LocaleNameKind::Regional : LocaleNameKind::Invalid;
}

}  // namespace kolvaron
