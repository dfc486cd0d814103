// The background tile the three windows are laid with, several times over in each.
#pragma once

namespace kolvaron {

inline constexpr char TilePicture[] = ":/pictures/P3.jpg";

}  // namespace kolvaron
