// The imprint window's design table. The address texts are the build-time imprint settings
// behind their fixed prefixes, and only the heading, the logo and the web address react to the
// mouse.
#include "Form2/Form2.hpp"

#include <array>
#include <string>

#include "Catalogue.hpp"
#include "KolvaronSettings.hpp"
#include "common/DesignStyle.hpp"
#include "common/DesignTable.hpp"
#include "common/Tile.hpp"

namespace kolvaron {

namespace {

constexpr char ImprintPage[] = "/catalog/oelskimmer/impressum.html";

// Prefixes and settings joined once; the table keeps pointers into these for the whole run.
const std::string PhoneLine = Formatted(TextId::Form2_Phone, {{"Nummer", settings::ImprintPhone}});
const std::string FaxLine = Formatted(TextId::Form2_Fax, {{"Nummer", settings::ImprintFax}});
const std::string MailLine = Formatted(TextId::Form2_Mail, {{"Adresse", settings::ImprintMail}});

}  // namespace

Form2::Form2(DesktopServices& services, QWidget* parent)
    : InfoWindow(services, WindowId::Form2, "Form2", TextZ(TextId::Form2_Title), parent) {
    Build(this, Design());
}

void Form2::Image4_Click() { OpenLink(ImprintPage); }

void Form2::Label7_Click() { OpenLink(""); }

std::span<const DesignRow<Form2>> Form2::Design() {
    using D = kolvaron::Design<Form2>;
    // Painting order: tiles and logo interleaved as designed, then the labels, the button on top.
    static const std::array rows{
        D::Picture("Image2", TilePicture, 1560, 0, 4500, 3300).Keep<&Form2::Image2>(),
        LogoRow<Form2>(),
        D::Picture("Image3", TilePicture, 0, 0, 4500, 3300).Keep<&Form2::Image3>(),
        D::Picture("Image4", ":/pictures/P8.gif", 120, 480, 4410, 750)
            .Tip(TextZ(TextId::Form2_Image4_Tip))
            .Keep<&Form2::Image4>()
            .OnClick(&Form2::Image4_Click),
        D::Label("Label1", settings::ImprintCompany, 480, 1320, 3255, 255).Keep<&Form2::Label1>(),
        D::Label("Label2", settings::ImprintStreet, 480, 1560, 3255, 255).Keep<&Form2::Label2>(),
        D::Label("Label3", settings::ImprintTown, 480, 1800, 3255, 255).Keep<&Form2::Label3>(),
        D::Label("Label4", PhoneLine.c_str(), 480, 2040, 3255, 255).Keep<&Form2::Label4>(),
        D::Label("Label5", FaxLine.c_str(), 480, 2280, 3255, 255).Keep<&Form2::Label5>(),
        D::Label("Label6", MailLine.c_str(), 480, 2520, 3255, 255).Keep<&Form2::Label6>(),
        D::Label("Label8", TextZ(TextId::Form2_Label8), 480, 2760, 735, 255).Keep<&Form2::Label8>(),
        D::Label("Label7", settings::WebsiteHost, 1200, 2760, 2535, 255)
            .Colour(TextColour::Orange)
            .Keep<&Form2::Label7>()
            .OnClick(&Form2::Label7_Click),
        CloseRow<Form2>(),
    };
    return rows;
}

}  // namespace kolvaron
