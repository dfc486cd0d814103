// Region names read the way Qt reads them: language, then an optional script (which changes no
// separator that matters here and is skipped), then an optional territory, then the codeset and
// modifier (ignored); a pair Qt's data lacks takes the language's own separators.
#include "RegionSeparators.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "LocaleName.hpp"

namespace kolvaron {

namespace {

struct SeparatorPair {
    const char* decimal;
    const char* group;
};
struct RegionEntry {
    const char* key;  // "de" or "de_ch", in lower case
    std::uint8_t pair;
};

#include "RegionTable.inc"

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<std::uint8_t> Find(const std::string& key) {
    const auto* end = std::end(RegionEntries);
    const auto* it = std::lower_bound(
        std::begin(RegionEntries), end, key,
        [](const RegionEntry& e, const std::string& k) { return std::string_view(e.key) < k; });
    if (it == end || it->key != key) return std::nullopt;
    return it->pair;
}

NumberFormat FormatOf(std::uint8_t pair) {
    return {SeparatorPairs[pair].decimal, SeparatorPairs[pair].group};
}

}  // namespace

std::optional<NumberFormat> RegionNumberFormat(std::string_view name) {
    const std::string_view base = LocaleBase(name);
    if (IsCLocale(base)) return FormatOf(0);

    // language[_Script][_TERRITORY], '_' or '-' between them
    std::string parts[3];
    std::size_t count = 0;
    for (std::size_t pos = 0; pos <= base.size() && count < 3;) {
        std::size_t end = pos;
        while (end < base.size() && !IsLocalePartSeparator(base[end])) ++end;
        std::string part;
        for (char c : base.substr(pos, end - pos)) part += Lower(c);
        parts[count++] = part;
        pos = end + 1;
    }
    const std::string& language = parts[0];
    if (!IsLanguageCode(language)) return CLibraryNumberFormat(name);
    std::string territory = parts[1];
    if (IsScriptCode(territory)) territory = parts[2];
    const bool territoryValid = IsTerritoryCode(territory);

    if (const auto own = Find(language)) {
        if (territoryValid)
            if (const auto regional = Find(language + '_' + territory)) return FormatOf(*regional);
        return FormatOf(*own);
    }
    return CLibraryNumberFormat(name);
}

}  // namespace kolvaron
