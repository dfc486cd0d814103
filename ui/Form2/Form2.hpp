// The imprint window: the maker's address under the imprint heading, with links to the website
// and a close button. Created anew each time it is opened; it keeps no state of its own.
#pragma once

#include <span>

#include "common/InfoWindow.hpp"

namespace kolvaron {

class Form2 : public InfoWindow {
  public:
    explicit Form2(DesktopServices& services, QWidget* parent = nullptr);

    // The controls as designed, in painting order (later rows over earlier ones); the texts
    // of the address lines come from the build-time imprint settings.
    static std::span<const DesignRow<Form2>> Design();

    void Image4_Click();
    void Label7_Click();

    QLabel* Image2 = nullptr;  // background tile, right
    QLabel* Image3 = nullptr;  // background tile, left
    QLabel* Image4 = nullptr;  // the "Impressum" heading
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;  // the web address
    QLabel* Label8 = nullptr;
};

}  // namespace kolvaron
