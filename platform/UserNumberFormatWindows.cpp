// The user's separators on Windows: the Control Panel's regional settings, which the desktop
// program's Qt reads as well.
#include <windows.h>

#include <string>

#include "RegionSeparators.hpp"

namespace kolvaron {

namespace {

// A text of the user's settings as UTF-8 (empty where the user cleared it); none on failure.
std::optional<std::string> UserLocaleText(LCTYPE type) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH];
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, LOCALE_NAME_MAX_LENGTH);
    if (length <= 0) return std::nullopt;
    if (length == 1) return std::string();
    char utf8[4 * LOCALE_NAME_MAX_LENGTH];
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text, length - 1, utf8, sizeof utf8, nullptr, nullptr);
    if (bytes <= 0) return std::nullopt;
    return std::string(utf8, static_cast<std::size_t>(bytes));
}

}  // namespace

std::optional<NumberFormat> CLibraryNumberFormat(std::string_view) { return std::nullopt; }

NumberFormat UserNumberFormat() {
    auto decimal = UserLocaleText(LOCALE_SDECIMAL);
    auto group = UserLocaleText(LOCALE_STHOUSAND);
    // Settings that cannot be read: the user's region's own separators, else C's.
    const auto region = [] {
        if (const auto name = UserLocaleText(LOCALE_SNAME))
            if (auto format = RegionNumberFormat(*name)) return std::move(*format);
        return *RegionNumberFormat("C");
    };
    if (decimal && decimal->empty()) decimal.reset();  // no number can do without one
    if (!decimal || !group) {
        NumberFormat fallback = region();
        if (!decimal) decimal = fallback.decimalSeparator;
        if (!group) group = fallback.groupSeparator;
    }
    return NumberFormat{std::move(*decimal), std::move(*group)};
}

}  // namespace kolvaron
