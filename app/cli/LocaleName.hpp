// The regional names --locale takes: those the locale environment variables take
// (language[_TERRITORY][.codeset][@modifier], and C or POSIX), and the language-TERRITORY
// form Windows shows (de-CH); nothing else.
#pragma once

#include <string>
#include <string_view>

#include "ShownText.hpp"

namespace kolvaron::cli {

enum class LocaleNameKind { Invalid, C, Regional };

LocaleNameKind ClassifyLocaleName(std::string_view name);

// A name as a message may show it: control and invisible formatting characters escaped (a
// terminal would act on them or hide them), a very long one shortened with its length in bytes.
inline std::string ShownName(std::string_view utf8) { return ShownText(utf8, ShownCut::Bytes); }

}  // namespace kolvaron::cli
