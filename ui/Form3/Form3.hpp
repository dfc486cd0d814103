// The information window on the Tavelo 3 mixing device: its photo and name, a short feature
// list and the maker's logo, with links to the website and a close button. Created anew each
// time it is opened; it keeps no state of its own.
#pragma once

#include <array>
#include <span>

#include "common/InfoWindow.hpp"

namespace kolvaron {

class Form3 : public InfoWindow {
  public:
    explicit Form3(DesktopServices& services, QWidget* parent = nullptr);

    std::array<QLabel*, 2> Image2{};  // background tiles
    QLabel* Image3 = nullptr;         // the device photo
    QLabel* Label1 = nullptr;         // the device name over the photo
    std::array<QLabel*, 5> Label2{};  // description; on screen in the order 0, 2, 1, 3, 4

    // The controls as designed, in painting order (later rows over earlier ones), each kept in
    // its member above.
    static std::span<const DesignRow<Form3>> Design();

    // The photo and the device name both lead to the device page.
    void Image3_Click();
    void Label1_Click();
};

}  // namespace kolvaron
