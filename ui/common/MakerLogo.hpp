// The maker's logo, which all three windows show in their top right corner: its picture and
// the tooltip that says a click on it leads to the maker's products.
#pragma once

namespace kolvaron {

inline constexpr char LogoPicture[] = ":/pictures/P2.jpg";
inline constexpr char LogoTip[] =
    "Für mehr Details zu unseren Produkten, bitte auf das Logo klicken.";

}  // namespace kolvaron
