// Region names read the way Qt reads them: language, then an optional script (which changes no
// separator that matters here and is skipped), then an optional territory, then the codeset and
// modifier (ignored); a pair Qt's data lacks takes the language's own separators.
#include "RegionSeparators.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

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

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return FormatOf(0);

    // language[_Script][_TERRITORY], '_' or '-' between them
    std::string parts[3];
    std::size_t count = 0;
    for (std::size_t pos = 0; pos <= base.size() && count < 3;) {
        const std::size_t end = std::min(base.find_first_of("_-", pos), base.size());
        std::string part;
        for (char c : base.substr(pos, end - pos)) part += Lower(c);
        parts[count++] = part;
        pos = end + 1;
    }
    const std::string& language = parts[0];
    if (language.size() < 2 || language.size() > 3 ||
        !std::all_of(language.begin(), language.end(), IsLetter))
        return CLibraryNumberFormat(name);
    std::string territory = parts[1];
    if (territory.size() == 4 && std::all_of(territory.begin(), territory.end(), IsLetter))
        territory = parts[2];  // a script
    const bool territoryValid =
        (territory.size() == 2 && std::all_of(territory.begin(), territory.end(), IsLetter)) ||
        (territory.size() == 3 && std::all_of(territory.begin(), territory.end(), IsDigit));

    if (const auto own = Find(language)) {
        if (territoryValid)
            if (const auto regional = Find(language + '_' + territory)) return FormatOf(*regional);
        return FormatOf(*own);
    }
    return CLibraryNumberFormat(name);
}

}  // namespace kolvaron
