// The device information window built from its layout table. Only the photo, the device name
// over it and the logo react to the mouse; the photo's box reaches below the interior and its
// lower edge is cut off there, as designed.
#include "Form3/Form3.hpp"

#include <QLabel>
#include <QPushButton>
#include <array>

namespace kolvaron {

namespace {

using K = ControlKind;

constexpr int InteriorWidth = 6030;
constexpr int InteriorHeight = 3270;

constexpr char DevicePage[] = "/catalog/oelskimmer/tavelo.html";
constexpr char PhotoTip[] = "Das Mischgerät Tavelo: Klicken um zur Herstellerseite zu gelangen.";
constexpr char NameTip[] = "Für mehr Details zum Tavelo bitte auf das Bild klicken!";
constexpr char LogoTip[] = "Für mehr Details zu unseren Produkten, bitte auf das Logo klicken.";

constexpr double DescriptionPoints = 9.75;

// Painting order as designed; the button last, over the box of Label2(4).
constexpr std::array<ControlSpec, 11> Table{{
    {"Image2(1)", K::Picture, ":/pictures/P3.jpg", 2640, 0, 4500, 3300},
    {"Image2(0)", K::Picture, ":/pictures/P3.jpg", -1560, 0, 4500, 3300},
    {"Image1", K::Picture, ":/pictures/P2.jpg", 4680, 120, 1125, 1125, 8.25, false,
     TextColour::ButtonText, LogoTip},
    {"Image3", K::StretchedPicture, ":/pictures/P4.jpg", 240, 0, 3000, 3480, 8.25, false,
     TextColour::ButtonText, PhotoTip},
    {"Label1", K::Label, "Tavelo 3", 360, 2760, 1575, 495, 15.75, true, TextColour::HighlightedText,
     NameTip},
    {"Label2(0)", K::Label, "Mischgerät zum Anmischen von Kühlschmierstoffen:", 3360, 1440, 2415,
     975, DescriptionPoints},
    {"Label2(1)", K::Label, "- Hochgenau", 3360, 2280, 1935, 255, DescriptionPoints},
    {"Label2(2)", K::Label, "- Vollautomatisch", 3360, 2040, 1935, 255, DescriptionPoints},
    {"Label2(3)", K::Label, "- Kinderleicht", 3360, 2520, 1935, 255, DescriptionPoints},
    {"Label2(4)", K::Label, "- Sicher", 3360, 2760, 1935, 255, DescriptionPoints},
    {"Command1", K::Button, "Schließen", 4680, 2640, 1095, 375, 8.25, true},
}};

}  // namespace

std::span<const ControlSpec> Form3::Design() { return Table; }

Form3::Form3(DesktopServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Info - Mischgerät Tavelo"));
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixels(InteriorWidth), TwipsToPixels(InteriorHeight));

    for (const ControlSpec& row : Table) {
        BuildControl(this, row);
    }
    const auto label = [this](const QString& name) {
        return static_cast<QLabel*>(FindControl(this, name));
    };
    Image1 = label(QStringLiteral("Image1"));
    for (std::size_t i = 0; i < Image2.size(); ++i) {
        Image2[i] = label(QStringLiteral("Image2(%1)").arg(i));
    }
    Image3 = label(QStringLiteral("Image3"));
    Label1 = label(QStringLiteral("Label1"));
    for (std::size_t i = 0; i < Label2.size(); ++i) {
        Label2[i] = label(QStringLiteral("Label2(%1)").arg(i));
    }
    Command1 = static_cast<QPushButton*>(FindControl(this, QStringLiteral("Command1")));

    // The pictures' purpose comes from their tooltips; the device name keeps its shown text as
    // its accessible name (setting one would hide the text) and has the tooltip as description.
    Image1->setAccessibleName(QString::fromUtf8(LogoTip));
    Image3->setAccessibleName(QString::fromUtf8(PhotoTip));
    Command1->setAccessibleName(Command1->text());

    OnClick(Image1, [this] { Image1_Click(); });
    OnClick(Image3, [this] { Image3_Click(); });
    OnClick(Label1, [this] { Label1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Command1->setFocus();
}

void Form3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        Command1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void Form3::Command1_Click() { services_.UnloadWindow(WindowId::Form3); }

void Form3::Image1_Click() { services_.OpenWebPage(QString()); }

void Form3::Image3_Click() { services_.OpenWebPage(QString::fromUtf8(DevicePage)); }

void Form3::Label1_Click() { services_.OpenWebPage(QString::fromUtf8(DevicePage)); }

}  // namespace kolvaron
