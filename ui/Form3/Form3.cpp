// The device information window's design table. Only the photo, the device name over it and
// the logo react to the mouse; the photo's box reaches below the interior and its lower edge is
// cut off there, as designed.
#include "Form3/Form3.hpp"

#include <array>

#include "Catalogue.hpp"
#include "common/DesignTable.hpp"
#include "common/Tile.hpp"

namespace kolvaron {

namespace {

constexpr char DevicePage[] = "/catalog/oelskimmer/tavelo.html";
constexpr double DescriptionPoints = 9.75;

}  // namespace

Form3::Form3(DesktopServices& services, QWidget* parent)
    : InfoWindow(services, WindowId::Form3, "Form3", TextZ(TextId::Form3_Title), parent) {
    Build(this, Design());
}

std::span<const DesignRow<Form3>> Form3::Design() {
    using D = kolvaron::Design<Form3>;
    // clang-format off
    // Painting order as designed; the button last, over the box of Label2(4).
    static const std::array rows{
        D::Picture("Image2(1)", TilePicture, 2640, 0, 4500, 3300).Keep<&Form3::Image2, 1>(),
        D::Picture("Image2(0)", TilePicture, -1560, 0, 4500, 3300).Keep<&Form3::Image2, 0>(),
        LogoRow<Form3>(),
        D::Stretched("Image3", ":/pictures/P4.jpg", 240, 0, 3000, 3480)
            .Tip(TextZ(TextId::Form3_Image3_Tip))
            .Keep<&Form3::Image3>().OnClick(&Form3::Image3_Click),
        D::Label("Label1", TextZ(TextId::Form3_Label1), 360, 2760, 1575, 495).Points(15.75).Bold()
            .Colour(TextColour::HighlightedText)
            .Tip(TextZ(TextId::Form3_Label1_Tip))
            .Keep<&Form3::Label1>().OnClick(&Form3::Label1_Click),
        D::Label("Label2(0)", TextZ(TextId::Form3_Label2_0), 3360, 1440, 2415, 975)
            .Points(DescriptionPoints).Keep<&Form3::Label2, 0>(),
        D::Label("Label2(1)", TextZ(TextId::Form3_Label2_1), 3360, 2280, 1935, 255)
            .Points(DescriptionPoints).Keep<&Form3::Label2, 1>(),
        D::Label("Label2(2)", TextZ(TextId::Form3_Label2_2), 3360, 2040, 1935, 255)
            .Points(DescriptionPoints).Keep<&Form3::Label2, 2>(),
        D::Label("Label2(3)", TextZ(TextId::Form3_Label2_3), 3360, 2520, 1935, 255)
            .Points(DescriptionPoints).Keep<&Form3::Label2, 3>(),
        D::Label("Label2(4)", TextZ(TextId::Form3_Label2_4), 3360, 2760, 1935, 255)
            .Points(DescriptionPoints).Keep<&Form3::Label2, 4>(),
        CloseRow<Form3>(),
    };
    // clang-format on
    return rows;
}

void Form3::Image3_Click() { OpenLink(DevicePage); }

void Form3::Label1_Click() { OpenLink(DevicePage); }

}  // namespace kolvaron
