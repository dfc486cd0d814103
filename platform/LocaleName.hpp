// The grammar of a regional name, in one place for the lookup of a region's separators and for
// kolvaron-cli's --locale: language[_Script][_TERRITORY][.codeset][@modifier] as the locale
// variables write it, with '-' beside '_' as Windows and Qt write it (de-CH), and C or POSIX.
#pragma once

#include <string_view>

namespace kolvaron {

// Two or three letters (de, gsw).
bool IsLanguageCode(std::string_view part);
// Four letters (Latn), which changes no separator and is skipped where it may stand.
bool IsScriptCode(std::string_view part);
// Two letters, or three digits for a region such as 419 (Latin America).
bool IsTerritoryCode(std::string_view part);
// The character between language, script and territory.
constexpr bool IsLocalePartSeparator(char c) { return c == '_' || c == '-'; }
// The name before its codeset and modifier.
constexpr std::string_view LocaleBase(std::string_view name) {
    return name.substr(0, name.find_first_of(".@"));
}
constexpr bool IsCLocale(std::string_view base) { return base == "C" || base == "POSIX"; }

enum class LocaleNameKind { Invalid, C, Regional };

// The strict form a user may name (kolvaron-cli's --locale): language[_TERRITORY] with a codeset
// and modifier of the characters such names use, or C or POSIX; nothing else. The lookup itself
// is more lenient (any case, a script), as Qt is.
LocaleNameKind ClassifyLocaleName(std::string_view name);

}  // namespace kolvaron
