// The maker's logo, which all three windows show in their top right corner: its picture and
// the tooltip that says a click on it leads to the maker's products.
#pragma once

#include "Catalogue.hpp"

namespace kolvaron {

inline constexpr char LogoPicture[] = ":/pictures/P2.jpg";
inline constexpr const char* LogoTip = TextZ(TextId::Logo_Tip);

}  // namespace kolvaron
