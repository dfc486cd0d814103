// The user's separators on Linux and other POSIX systems: the locale variables, as Qt reads them
// for the desktop program, and the C library for regions outside Qt's data.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "RegionSeparators.hpp"

namespace kolvaron {

namespace {

// A separator in the locale's own codeset, as UTF-8; none where it cannot be converted.
std::optional<std::string> Utf8(const char* text, const char* codeset) {
    const std::string bytes = text;
    bool ascii = true;
    for (unsigned char c : bytes) ascii = ascii && c < 0x80;
    if (ascii || std::string_view(codeset) == "UTF-8") return bytes;
    const iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = bytes;
    char out[32];
    char* from = in.data();
    char* to = out;
    std::size_t fromLeft = in.size(), toLeft = sizeof out;
    const bool converted = iconv(converter, &from, &fromLeft, &to, &toLeft) != std::size_t(-1);
    iconv_close(converter);
    if (!converted || fromLeft != 0) return std::nullopt;
    return std::string(out, to);
}

}  // namespace

std::optional<NumberFormat> CLibraryNumberFormat(std::string_view name) {
    // newlocale() takes the name as setlocale() does, so a path or an empty name (which would
    // mean "from the environment") must not reach it.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const std::string text(name);
    // The character category too: it holds the codeset the separators are written in.
    const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, text.c_str(), locale_t{});
    if (locale == locale_t{}) return std::nullopt;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    auto decimal = Utf8(nl_langinfo_l(RADIXCHAR, locale), codeset);
    auto group = Utf8(nl_langinfo_l(THOUSEP, locale), codeset);
    freelocale(locale);
    if (!decimal || !group || decimal->empty()) return std::nullopt;
    return NumberFormat{std::move(*decimal), std::move(*group)};
}

NumberFormat UserNumberFormat() {
    // Qt's order for the numeric category: LC_ALL, then LC_NUMERIC, then LANG, else C.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    if (name == nullptr) name = "C";
    if (auto format = RegionNumberFormat(name)) return std::move(*format);
    return *RegionNumberFormat("C");
}

}  // namespace kolvaron
