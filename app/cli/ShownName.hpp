// The regional names --locale takes (platform/LocaleName.hpp has their grammar, the one the
// region lookup reads), and how the tool shows a name it refuses.
#pragma once

#include <string>
#include <string_view>

#include "LocaleName.hpp"
#include "ShownText.hpp"

namespace kolvaron::cli {

using kolvaron::ClassifyLocaleName;
using kolvaron::LocaleNameKind;

// A name as a message may show it: control and invisible formatting characters escaped (a
// terminal would act on them or hide them), a very long one shortened with its length in bytes.
inline std::string ShownName(std::string_view utf8) { return ShownText(utf8, ShownCut::Bytes); }

}  // namespace kolvaron::cli
