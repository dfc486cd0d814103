// The information window on the Tavelo 3 mixing device: its photo and name, a short feature
// list and the maker's logo, with links to the website and a close button. Created anew each
// time it is opened; it keeps no state of its own.
#pragma once

#include <QWidget>
#include <array>
#include <span>

#include "DesktopServices.hpp"
#include "common/LayoutTable.hpp"

class QLabel;
class QPushButton;

namespace kolvaron {

class Form3 : public QWidget {
  public:
    explicit Form3(DesktopServices& services, QWidget* parent = nullptr);

    // The controls as designed, in painting order (later rows over earlier ones).
    static std::span<const ControlSpec> Design();

    void Command1_Click();
    void Image1_Click();
    void Image3_Click();
    void Label1_Click();

    QPushButton* Command1 = nullptr;
    QLabel* Image1 = nullptr;         // the logo
    std::array<QLabel*, 2> Image2{};  // background tiles
    QLabel* Image3 = nullptr;         // the device photo
    QLabel* Label1 = nullptr;         // the device name over the photo
    std::array<QLabel*, 5> Label2{};  // description; on screen in the order 0, 2, 1, 3, 4

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    DesktopServices& services_;
    bool shownOnce_ = false;
};

}  // namespace kolvaron
