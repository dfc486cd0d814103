// The imprint window built from its layout table. The address texts are the build-time
// imprint settings behind their fixed prefixes, and only the heading, the logo and the web
// address react to the mouse.
#include "Form2/Form2.hpp"

#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

#include "KolvaronSettings.hpp"

namespace kolvaron {

namespace {

using K = ControlKind;

constexpr int InteriorWidth = 6030;
constexpr int InteriorHeight = 3270;

constexpr char ImprintPage[] = "/catalog/oelskimmer/impressum.html";
constexpr char HeadingTip[] =
    "Für mehr Details zu unserem Impressum, bitte auf den Impressumschriftzug klicken.";
constexpr char LogoTip[] = "Für mehr Details zu unseren Produkten, bitte auf das Logo klicken.";

// Prefixes and settings joined once; the table keeps pointers into these for the whole run.
const std::string PhoneLine =
    std::string("Telefon:") + std::string(3, ' ') + settings::ImprintPhone;
const std::string FaxLine = std::string("Telefax:") + std::string(3, ' ') + settings::ImprintFax;
const std::string MailLine = std::string("Mail:") + std::string(9, ' ') + settings::ImprintMail;

// Painting order: tiles and logo interleaved as designed, then the labels, the button on top.
const std::array<ControlSpec, 13> Table{{
    {"Image2", K::Picture, ":/pictures/P3.jpg", 1560, 0, 4500, 3300},
    {"Image1", K::Picture, ":/pictures/P2.jpg", 4680, 120, 1125, 1125, 8.25, false,
     TextColour::ButtonText, LogoTip},
    {"Image3", K::Picture, ":/pictures/P3.jpg", 0, 0, 4500, 3300},
    {"Image4", K::Picture, ":/pictures/P8.gif", 120, 480, 4410, 750, 8.25, false,
     TextColour::ButtonText, HeadingTip},
    {"Label1", K::Label, settings::ImprintCompany, 480, 1320, 3255, 255},
    {"Label2", K::Label, settings::ImprintStreet, 480, 1560, 3255, 255},
    {"Label3", K::Label, settings::ImprintTown, 480, 1800, 3255, 255},
    {"Label4", K::Label, PhoneLine.c_str(), 480, 2040, 3255, 255},
    {"Label5", K::Label, FaxLine.c_str(), 480, 2280, 3255, 255},
    {"Label6", K::Label, MailLine.c_str(), 480, 2520, 3255, 255},
    {"Label8", K::Label, "Internet:", 480, 2760, 735, 255},
    {"Label7", K::Label, settings::WebsiteHost, 1200, 2760, 2535, 255, 8.25, false,
     TextColour::Orange},
    {"Command1", K::Button, "Schließen", 4680, 2640, 1095, 375, 8.25, true},
}};

}  // namespace

std::span<const ControlSpec> Form2::Design() { return Table; }

Form2::Form2(DesktopServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Impressum"));
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixels(InteriorWidth), TwipsToPixels(InteriorHeight));

    for (const ControlSpec& row : Table) {
        BuildControl(this, row);
    }
    const auto label = [this](const char* name) {
        return static_cast<QLabel*>(FindControl(this, QString::fromUtf8(name)));
    };
    Image1 = label("Image1");
    Image2 = label("Image2");
    Image3 = label("Image3");
    Image4 = label("Image4");
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    Label6 = label("Label6");
    Label7 = label("Label7");
    Label8 = label("Label8");
    Command1 = static_cast<QPushButton*>(FindControl(this, QStringLiteral("Command1")));

    // A screen reader gets the picture links' purpose from their tooltips; the web address
    // keeps its shown text as its name (a label's accessible name would hide that text).
    Image1->setAccessibleName(QString::fromUtf8(LogoTip));
    Image4->setAccessibleName(QString::fromUtf8(HeadingTip));
    Command1->setAccessibleName(Command1->text());

    OnClick(Image1, [this] { Image1_Click(); });
    OnClick(Image4, [this] { Image4_Click(); });
    OnClick(Label7, [this] { Label7_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Command1->setFocus();
}

void Form2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        Command1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void Form2::Command1_Click() { services_.UnloadWindow(WindowId::Form2); }

void Form2::Image1_Click() { services_.OpenWebPage(QString()); }

void Form2::Image4_Click() { services_.OpenWebPage(QString::fromUtf8(ImprintPage)); }

void Form2::Label7_Click() { services_.OpenWebPage(QString()); }

}  // namespace kolvaron
