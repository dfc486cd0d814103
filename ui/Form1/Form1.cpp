// The calculator window: its design tables, the reset and the two layouts, the calculate
// command as six procedures that show the core's answer, results and warnings, as they go, and
// the other commands.
#include "Form1.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>
#include <utility>

#include "Catalogue.hpp"
#include "InputCheck.hpp"
#include "KolvaronSettings.hpp"
#include "QtText.hpp"
#include "WindowPlacement.hpp"
#include "common/Controls.hpp"
#include "common/DesignStyle.hpp"
#include "common/DesignTable.hpp"
#include "common/MakerLogo.hpp"
#include "common/Pictures.hpp"
#include "common/ProgramIcon.hpp"
#include "common/Tile.hpp"

namespace kolvaron {

namespace {

constexpr int InteriorHeight = 8835;
constexpr int CompactWidth = 4695;
constexpr int WideWidth = 7800;
// ApplyLayout places the logo from these values, so they override the 3360 in the design row. With
// the logo 1125 wide, its right edge falls at 3369 + 1125 = 4494 of 4695 compact and at 6501 +
// 1125 = 7626 of 7800 wide.
constexpr int CompactLogoLeft = 3369;
constexpr int WideLogoLeft = 6501;
constexpr int LogoTop = 120;

// The four boxes' texts in field order, held while the core looks at them.
class BoxTexts {
  public:
    // The four texts are copied as UTF-8 in the order container, refill amount, target, measured
    // value. view() passes them on by position, so a changed order here would swap inputs without
    // any compile error.
    BoxTexts(const QLineEdit* behälter, const QLineEdit* nachfüllmenge,
             const QLineEdit* sollkonzentration, const QLineEdit* istkonzentration)
        : texts_{behälter->text().toStdString(), nachfüllmenge->text().toStdString(),
                 sollkonzentration->text().toStdString(), istkonzentration->text().toStdString()} {}
    // Callers keep the BoxTexts as a named local until the check or the read has returned, so the
    // strings outlive the result even if it only refers to them.
    InputTexts view() const { return {texts_[0], texts_[1], texts_[2], texts_[3]}; }

  private:
    std::string texts_[4];
};

}  // namespace

std::span<const DesignRow<Form1>> Form1::Design() {
    using D = kolvaron::Design<Form1>;
    using enum Layer;
    // clang-format off
    static const std::array rows{
    // Background tiles, P3 at natural size, in their painting order (each over the earlier ones).
    D::Picture("Image2(3)", TilePicture, 3360, 6480, 4500, 3300).In(Ground),
    D::Picture("Image2(2)", TilePicture, 3360, 3240, 4500, 3300).In(Ground),
    D::Picture("Image2(1)", TilePicture, 0, 3240, 4500, 3300).In(Ground),
    D::Picture("Image4", TilePicture, 0, 6240, 4500, 3300).In(Ground),
    D::Picture("Image3", TilePicture, 0, 0, 4500, 3300).In(Ground),
    D::Picture("Image2(0)", TilePicture, 3360, 0, 4500, 3300).In(Ground),

    // Title area. The logo lies under the two title labels.
    D::Label("Label1", TextZ(TextId::Form1_Label1), 240, 240, 3375, 615).Points(18).Bold(),
    D::Label("Label7", TextZ(TextId::Form1_Label7), 240, 720, 3375, 495).Points(18).Bold(),
    D::Picture("Image1", LogoPicture, 3360, 120, 1125, 1125).In(Beneath).Tip(LogoTip)
        .Keep<&Form1::Image1>().OnClick(&Form1::Image1_Click),

    // Input panel: each box is named after the caption above it.
    D::Label("Label4(0)", TextZ(TextId::Form1_Label4_0), 240, 1440, 2775, 255),
    D::TextBox("tfBehälter", 240, 1680, 3855, 285).Tab(1).NamedAfter("Label4(0)")
        .Tip(TextZ(TextId::Form1_tfBehaelter_Tip))
        .Keep<&Form1::tfBehälter>(),
    D::Label("Label9", TextZ(TextId::Form1_Label9), 4200, 1680, 255, 255),
    D::Label("Label3", TextZ(TextId::Form1_Label3), 240, 2040, 2775, 255),
    D::TextBox("tfNachfüllmenge", 240, 2280, 3855, 285).Tab(2).NamedAfter("Label3")
        .Tip(TextZ(TextId::Form1_tfNachfuellmenge_Tip))
        .Keep<&Form1::tfNachfüllmenge>(),
    D::Label("Label10(0)", TextZ(TextId::Form1_Label10_0), 4200, 2280, 255, 255),
    D::Label("Label5(1)", TextZ(TextId::Form1_Label5_1), 240, 2640, 2775, 255).Colour(TextColour::WindowText),
    D::TextBox("tfSollkonzentration", 240, 2880, 3855, 285).Tab(3).NamedAfter("Label5(1)")
        .Tip(TextZ(TextId::Form1_tfSollkonzentration_Tip))
        .Keep<&Form1::tfSollkonzentration>(),
    D::Label("Label12(1)", TextZ(TextId::Form1_Label12_1), 4200, 2880, 255, 255),
    D::Label("Label5(0)", TextZ(TextId::Form1_Label5_0), 240, 3240, 2775, 255).Colour(TextColour::WindowText),
    D::TextBox("tfIstkonzentration", 240, 3480, 3855, 285).Tab(4).NamedAfter("Label5(0)")
        .Tip(TextZ(TextId::Form1_tfIstkonzentration_Tip))
        .Keep<&Form1::tfIstkonzentration>(),
    D::Label("Label13(0)", TextZ(TextId::Form1_Label13_0), 4200, 3480, 255, 255),
    D::Line("Line1(0)", 240, 4080, 4440, 4080),

    // Settings panel for the mixing device. A value is read with its caption and unit.
    D::Label("Label14(0)", TextZ(TextId::Form1_Label14_0), 240, 4200, 3255, 255).Bold(),
    D::Stretched("Image5", ":/pictures/P4.jpg", 240, 4680, 1200, 1200)
        .Tip(TextZ(TextId::Form1_Image5_Tip))
        .OnClick(&Form1::Image5_Click),
    D::Label("Label6(0)", TextZ(TextId::Form1_Label6_0), 1560, 4680, 735, 255),
    D::Value("Konzentration", 2400, 4680, 1695, 255).NamedAfter("Label6(0)").Unit("Label11(0)")
        .Keep<&Form1::Konzentration>(),
    D::Label("Label11(0)", TextZ(TextId::Form1_Label11_0), 4200, 4680, 255, 255),
    D::Label("Label6(3)", TextZ(TextId::Form1_Label6_3), 1560, 5040, 615, 255),
    D::Value("Menge", 2400, 5040, 1695, 255).NamedAfter("Label6(3)").Unit("Label11(1)")
        .Keep<&Form1::Menge>(),
    D::Label("Label11(1)", TextZ(TextId::Form1_Label11_1), 4200, 5040, 255, 255),
    D::Button("Command6", TextZ(TextId::Form1_Command6), 1560, 5520, 2895, 375).Tab(6).Disabled()
        .Tip(TextZ(TextId::Form1_Command6_Tip))
        .Keep<&Form1::Command6>().OnClick(&Form1::Command6_Click),

    // Command buttons and footer.
    D::Button("Command1", TextZ(TextId::Form1_Command1), 240, 6000, 4215, 375).Tab(5)
        .Tip(TextZ(TextId::Form1_Command1_Tip))
        .Keep<&Form1::Command1>().OnClick(&Form1::Command1_Click),
    D::Button("Command2", TextZ(TextId::Form1_Command2), 240, 6480, 4215, 375).Tab(7)
        .Tip(TextZ(TextId::Form1_Command2_Tip))
        .Keep<&Form1::Command2>().OnClick(&Form1::Command2_Click),
    D::Button("Command7", TextZ(TextId::Form1_Command7), 240, 6960, 4215, 375).Tab(8)
        .Tip(TextZ(TextId::Form1_Command7_Tip))
        .Keep<&Form1::Command7>().OnClick(&Form1::Command7_Click),
    D::Button("Command5", TextZ(TextId::Form1_Command5), 240, 7440, 2055, 375).Tab(10)
        .Tip(TextZ(TextId::Form1_Command5_Tip))
        .Keep<&Form1::Command5>().OnClick(&Form1::Command5_Click),
    D::Button("Command4", TextZ(TextId::Form1_Command4), 2400, 7440, 2055, 375).Tab(11)
        .Tip(TextZ(TextId::Form1_Command4_Tip))
        .Keep<&Form1::Command4>().OnClick(&Form1::Command4_Click),
    D::Button("Command3", TextZ(TextId::Form1_Command3), 240, 7920, 4215, 375).Tab(9)
        .Tip(TextZ(TextId::Form1_Command3_Tip))
        .Keep<&Form1::Command3>().OnClick(&Form1::Command3_Click),
    D::Button("Command8", TextZ(TextId::Form1_Command8), 240, 8400, 2055, 375).Tab(12)
        .Tip(TextZ(TextId::Form1_Command8_Tip))
        .Keep<&Form1::Command8>().OnClick(&Form1::Command8_Click),
    D::Label("Label2", settings::CopyrightNotice, 2400, 8520, 2175, 255).Points(6.75),

    // Evaluation panel, right of the compact layout. The footnote lies over the line below it.
    D::Line("Line2", 4800, 8400, 4800, 1680),
    D::Label("Label14(1)", TextZ(TextId::Form1_Label14_1), 4920, 1440, 3255, 255).Bold(),
    D::Label("Label4(1)", TextZ(TextId::Form1_Label4_1), 4920, 1680, 855, 255),
    D::Label("Label4(5)", TextZ(TextId::Form1_Label4_5), 4920, 1920, 1335, 255),
    D::Value("Wasser", 6360, 1920, 975, 255).NamedAfter("Label4(1)", "Label4(5)").Unit("Label4(3)")
        .Keep<&Form1::Wasser>(),
    D::Label("Label4(3)", TextZ(TextId::Form1_Label4_3), 7440, 1920, 135, 255),
    D::Label("Label4(2)", TextZ(TextId::Form1_Label4_2), 4920, 2280, 855, 255),
    D::Label("Label4(6)", TextZ(TextId::Form1_Label4_6), 4920, 2520, 1335, 255),
    D::Value("Konzentrat", 6360, 2520, 975, 255).NamedAfter("Label4(2)", "Label4(6)").Unit("Label4(4)")
        .Keep<&Form1::Konzentrat>(),
    D::Label("Label4(4)", TextZ(TextId::Form1_Label4_4), 7440, 2520, 135, 255),
    D::Label("Label4(7)", TextZ(TextId::Form1_Label4_7), 4920, 2880, 1335, 255),
    D::Label("Label4(8)", TextZ(TextId::Form1_Label4_8), 4920, 3120, 1335, 255),
    D::Value("Dauer", 6360, 3120, 975, 255).NamedAfter("Label4(7)", "Label4(8)").Unit("Label4(9)")
        .Keep<&Form1::Dauer>(),
    D::Label("Label4(9)", TextZ(TextId::Form1_Label4_9), 7440, 3120, 255, 255),
    D::Label("Label4(10)", TextZ(TextId::Form1_Label4_10), 4920, 3480, 2775, 615).In(Over),
    D::Line("Line1(1)", 4920, 4080, 7680, 4080),
    D::Label("Label14(2)", TextZ(TextId::Form1_Label14_2), 4920, 4200, 3255, 495).Bold(),
    D::Stretched("Image6", ":/pictures/P5.jpg", 4920, 4680, 1080, 1260)
        .Tip(TextZ(TextId::Form1_Image6_Tip))
        .OnClick(&Form1::Image6_Click),
    D::Label("Label14(3)", TextZ(TextId::Form1_Label14_3), 6120, 4680, 3255, 255).Bold(),
    D::Label("Label6(4)", TextZ(TextId::Form1_Label6_4), 6120, 4920, 1695, 855),
    D::Stretched("Image7", ":/pictures/P6.jpg", 4920, 5880, 1095, 1215)
        .Tip(TextZ(TextId::Form1_Image7_Tip))
        .OnClick(&Form1::Image7_Click),
    D::Label("Label14(4)", TextZ(TextId::Form1_Label14_4), 6120, 5880, 3255, 255).Bold(),
    D::Label("Label6(2)", TextZ(TextId::Form1_Label6_2), 6120, 6120, 1575, 855),
    D::Stretched("Image8", ":/pictures/P7.jpg", 4920, 7080, 1095, 1215)
        .Tip(TextZ(TextId::Form1_Image8_Tip))
        .OnClick(&Form1::Image8_Click),
    D::Label("Label14(5)", TextZ(TextId::Form1_Label14_5), 6120, 7080, 3255, 255).Bold(),
    D::Label("Label6(1)", TextZ(TextId::Form1_Label6_1), 6120, 7320, 1575, 855),
    };
    // clang-format on
    return rows;
}

namespace {

// Page paths of the link controls, after the website base address.
constexpr char PathImage1[] = "";
constexpr char PathImage5[] = "/catalog/oelskimmer/tavelo.html";
constexpr char PathImage6[] = "/catalog/oelskimmer/skimmer.html";
constexpr char PathImage7[] = "/catalog/oelskimmer/mikrobeluefter.html";
constexpr char PathImage8[] = "/catalog/oelskimmer/pv.html";
constexpr char PathCommand8[] = "/AktuelleAktion/Aktion.pdf";

// The carriage return code. The event filter passes it for both the main Return key and the keypad
// Enter, so the KeyPress handlers need to know just one value.
constexpr int EnterKey = 13;
// Marks the three mixing results when the concentration lies outside its range.
const QColor Red(255, 0, 0);

// The size goes along because a string_view need not end in a zero byte. Decoding as UTF-8 keeps
// the umlauts in the message texts intact.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Form1::Form1(DesktopServices& services, NumberFormat format, QWidget* parent)
    : QWidget(parent), services_(services), format_(std::move(format)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QtText(TextId::Form1_Title));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(8.25, false));
    setFixedSize(TwipsToPixels(CompactWidth), TwipsToPixels(InteriorHeight));

    BuildDesign<Form1>(this, Design());
    // Enter in a box moves on to the next one (the box's own KeyPress handler).
    for (QLineEdit* box : {tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration}) {
        box->installEventFilter(this);
    }
}

// Tests the design table against the compact window in pixels, so it needs no window instance
// state. The three evaluation photos start at 4920 twips, right of the 4695 limit, and are left
// for ApplyLayout to load.
std::vector<PictureUse> Form1::OpeningPictures() {
    return PicturesWithin(Design(),
                          QRect(0, 0, TwipsToPixels(CompactWidth), TwipsToPixels(InteriorHeight)));
}

// Uses the same compact rectangle as OpeningPictures; a change to the opening size must reach both
// and the constructor.
std::vector<QFont> Form1::OpeningFonts() {
    return FontsWithin(Design(),
                       QRect(0, 0, TwipsToPixels(CompactWidth), TwipsToPixels(InteriorHeight)));
}

// ---- Load, reset, layouts -------------------------------------------------------------

void Form1::Form_Load() {
    services_.OpenWindow(WindowId::Form1);
    // The reset also puts the window into the compact layout with the focus in the first box.
    przLöschen();
    // Most of these are zero already after the reset. Gesamtmenge and Antwort are not touched by
    // przLöschen, so this is where they get their starting value.
    Volumen = Nachfuellmenge = Sollwert = Istwert = 0;
    Mischkonzentration = Konzentratmenge = Wassermenge = Gesamtmenge = Anmischdauer = 0;
    Antwort = berechnet = fehler = 0;
}

// Common reset for loading, the Löschen button and the tank overflow. It leaves the text colours
// of the results alone, since przRechnungKonzentration sets them again in each of its branches.
void Form1::przLöschen() {
    tfBehälter->clear();
    tfNachfüllmenge->clear();
    tfSollkonzentration->clear();
    tfIstkonzentration->clear();
    ClearCaption(Konzentration);
    ClearCaption(Konzentrat);
    ClearCaption(Wasser);
    fehler = Volumen = Nachfuellmenge = Sollwert = Istwert = 0;
    Mischkonzentration = Konzentratmenge = Wassermenge = 0;
    ClearCaption(Menge);
    berechnet = 0;
    // The button's enabled state goes with berechnet: przVollständigkeit switches both on, while
    // this reset and ReportCalculationFailure switch both off. Changing one without the other
    // would offer an evaluation that Command6_Click then refuses, or the reverse.
    Command6->setEnabled(false);
    Anmischdauer = 0;
    ClearCaption(Dauer);
    ApplyLayout(Layout::Compact);
    tfBehälter->setFocus();
}

// Switches between the two window widths at equal height and moves the logo along with the right
// edge. No control is shown or hidden here; the evaluation panel simply comes into view when the
// window grows from 4695 to 7800 twips.
void Form1::ApplyLayout(Layout layout) {
    layout_ = layout;
    const bool wide = layout == Layout::Wide;
    // A fixed size sets minimum and maximum together, so the user cannot drag the window open to
    // reveal the evaluation.
    setFixedSize(TwipsToPixels(wide ? WideWidth : CompactWidth), TwipsToPixels(InteriorHeight));
    Image1->move(TwipsToPixels(wide ? WideLogoLeft : CompactLogoLeft), TwipsToPixels(LogoTop));
    if (wide) {
        // The evaluation photos have waited outside the compact window until now.
        LoadPictures(this);
    }
}

void Form1::Command6_Click() {
    // Alt+A clicks the button 100 ms after the key, and Qt delivers that click even when a
    // reset (Löschen, an overflow) has disabled the button in between: no calculation to show.
    if (berechnet != 1) {
        return;
    }
    // The window must have its wide size before the next call, which has to work with the final
    // width. Growing by 7800 - 4695 = 3105 twips to the right can push the edge off the screen.
    ApplyLayout(Layout::Wide);
    KeepInsideAvailableGeometry(this);
    // Löschen is the button that leads back from the wide layout to an empty compact window.
    Command2->setFocus();
}

void Form1::Command2_Click() { przLöschen(); }

// ---- Enter-key navigation -------------------------------------------------------------

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was checked just before: Qt sends KeyPress
        // events as QKeyEvent objects.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports the main key as Key_Return and the keypad key as Key_Enter; testing one alone
        // would leave the other without effect.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The box still gets the key afterwards: it only emits returnPressed, which nothing
            // listens to, and no button is a default button that could take it.
            if (watched == tfBehälter) {
                tfBehälter_KeyPress(EnterKey);
            } else if (watched == tfNachfüllmenge) {
                tfNachfüllmenge_KeyPress(EnterKey);
            } else if (watched == tfSollkonzentration) {
                tfSollkonzentration_KeyPress(EnterKey);
            } else if (watched == tfIstkonzentration) {
                tfIstkonzentration_KeyPress(EnterKey);
            }
        }
    }
    // The base class returns false, so the event goes on to the watched box. Returning true here
    // would swallow the keys and nothing could be typed.
    return QWidget::eventFilter(watched, event);
}

// The four KeyPress handlers form a chain in tab order: container, refill amount, target, measured
// value, then the calculate button. A box added to the form needs a link here, a branch in
// eventFilter and a place in the constructor's loop.
void Form1::tfBehälter_KeyPress(int KeyAscii) {
    if (KeyAscii == EnterKey) {
        tfNachfüllmenge->setFocus();
    }
}

void Form1::tfNachfüllmenge_KeyPress(int KeyAscii) {
    if (KeyAscii == EnterKey) {
        tfSollkonzentration->setFocus();
    }
}

void Form1::tfSollkonzentration_KeyPress(int KeyAscii) {
    if (KeyAscii == EnterKey) {
        tfIstkonzentration->setFocus();
    }
}

void Form1::tfIstkonzentration_KeyPress(int KeyAscii) {
    if (KeyAscii == EnterKey) {
        // The key event is still addressed to the box, not to the newly focused button, so this
        // Enter selects the button without starting the calculation.
        Command1->setFocus();
    }
}

// ---- Calculate command ----------------------------------------------------------------

// The input check asks the core for the whole answer once; then the six steps show it in their
// order, each its own part. Where the answer says a step failed, that step shows nothing, the
// failure is reported in its place and no later step runs.
void Form1::Command1_Click() {
    przVollständigkeit();
    if (fehler == 1) {
        return;
    }
    const std::pair<RefillStep, void (Form1::*)()> steps[] = {
        {RefillStep::Mixing, &Form1::przRechnungKonzentration},
        {RefillStep::Concentrate, &Form1::przRechnungKonzentrat},
        {RefillStep::Water, &Form1::przRechnungWasser},
        {RefillStep::Overflow, &Form1::przPrüfroutine},
        {RefillStep::WholeLitres, &Form1::przÜbernahme},
        {RefillStep::Duration, &Form1::przDauer},
    };
    for (const auto& [step, procedure] : steps) {
        if (answer_.FailedAt(step)) {
            ReportCalculationFailure();
            return;
        }
        (this->*procedure)();
    }
}

// Translates the field names used by the input check and by ArithmeticError into the widgets of
// this window.
QLineEdit* Form1::Box(InputField field) const {
    switch (field) {
        case InputField::tfBehälter:
            return tfBehälter;
        case InputField::tfNachfüllmenge:
            return tfNachfüllmenge;
        case InputField::tfSollkonzentration:
            return tfSollkonzentration;
        case InputField::tfIstkonzentration:
            return tfIstkonzentration;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new field is added without a case.
    return tfBehälter;
}

void Form1::przVollständigkeit() {
    const BoxTexts texts(tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration);
    Calculate(texts.view(), format_, AnswerOptions{}, answer_);
    if (answer_.kind == AnswerKind::InputFailed) {
        const InputFailureInfo& failed = *answer_.inputFailure;
        services_.ShowMessage(WindowId::Form1, Text(failed.message));
        QLineEdit* box = Box(failed.field);
        if (failed.failure == InputFailure::NotANumber) {
            box->clear();
        }
        box->setFocus();
        fehler = 1;
        return;
    }
    fehler = 0;
    berechnet = 1;
    Command6->setEnabled(true);
    Command6->setFocus();
}

// Each computing step takes the four inputs into the input variables again, as it read the
// boxes once, so that it also stands on its own after the check.
void Form1::TakeInputs() {
    Volumen = answer_.inputs.Volumen;
    Nachfuellmenge = answer_.inputs.Nachfuellmenge;
    Sollwert = answer_.inputs.Sollwert;
    Istwert = answer_.inputs.Istwert;
}

void Form1::przRechnungKonzentration() {
    if (!answer_.Ran(RefillStep::Mixing)) {
        return;
    }
    TakeInputs();
    const RefillResult& result = answer_.result;
    // The shown concentration: raised to the minimum below it, not limited above the maximum.
    Mischkonzentration = result.Mischkonzentration;
    // A range class out of range carries its warning, the first of the answer's.
    const auto rangeWarning = [&] { return Text(WarningText(*result.Warnungen.begin())); };

    switch (result.Konzentrationsbereich) {
        case ConcentrationRange::BelowMinimum:
            services_.ShowMessage(WindowId::Form1, rangeWarning());
            SetCaption(Konzentration, Mischkonzentration);
            for (QLabel* label : {Konzentration, Konzentrat, Wasser}) {
                SetTextColour(label, Red);
            }
            break;
        case ConcentrationRange::AboveMaximum:
            for (QLabel* label : {Konzentration, Konzentrat, Wasser}) {
                SetTextColour(label, Red);
            }
            services_.ShowMessage(WindowId::Form1, rangeWarning());
            SetCaption(Konzentration, Mischkonzentration);
            break;
        case ConcentrationRange::InRange:
            SetCaption(Konzentration, Mischkonzentration);
            for (QLabel* label : {Konzentration, Konzentrat, Wasser}) {
                SetTextColour(label, ButtonTextColour());
            }
            break;
    }
}

void Form1::przRechnungKonzentrat() {
    if (!answer_.Ran(RefillStep::Concentrate)) {
        return;
    }
    TakeInputs();
    Konzentratmenge = answer_.result.Konzentratmenge;
    SetCaption(Konzentrat, Konzentratmenge);
}

void Form1::przRechnungWasser() {
    if (!answer_.Ran(RefillStep::Water)) {
        return;
    }
    TakeInputs();
    Wassermenge = answer_.result.Wassermenge;
    SetCaption(Wasser, Wassermenge);
}

void Form1::przPrüfroutine() {
    if (!answer_.Ran(RefillStep::Overflow)) {
        return;
    }
    if (answer_.result.Ueberlauf) {
        przLöschen();
        // The overflow warning comes last in the answer's list.
        const Warning* const last = answer_.result.Warnungen.end() - 1;
        services_.ShowMessage(WindowId::Form1, Text(WarningText(*last)));
        przLöschen();
    }
}

void Form1::przÜbernahme() {
    if (berechnet == 1 && answer_.Ran(RefillStep::WholeLitres)) {
        Gesamtmenge = *answer_.result.Gesamtmenge;
        SetCaption(Menge, Gesamtmenge);
    }
}

void Form1::przDauer() {
    if (berechnet == 1 && answer_.Ran(RefillStep::Duration)) {
        Anmischdauer = *answer_.result.Anmischdauer;
        SetCaption(Dauer, Anmischdauer);
    }
}

// A calculation that cannot be computed must not leave half a result on the screen that the
// user could take for a valid one: the message names the input, then every result goes, the
// inputs stay for correcting, and the evaluation can no longer be opened.
void Form1::ReportCalculationFailure() {
    const InputField field = answer_.failure->field;
    services_.ShowMessage(WindowId::Form1, Text(answer_.failureMessage));

    for (ValueLabel* label : {Konzentration, Konzentrat, Wasser, Menge, Dauer}) {
        ClearCaption(label);
    }
    Mischkonzentration = Konzentratmenge = Wassermenge = Gesamtmenge = Anmischdauer = 0;
    berechnet = 0;
    Command6->setEnabled(false);
    ApplyLayout(Layout::Compact);
    Box(field)->setFocus();
}

// ---- Captions and colours -------------------------------------------------------------

void Form1::SetCaption(ValueLabel* label, float value) {
    // Results are written with the same number format that reads the inputs, so both sides of the
    // window follow one notation.
    label->Show(QString::fromStdString(FormatNumberText(value, format_)));
}

void Form1::ClearCaption(ValueLabel* label) { label->Show(QString()); }

// Looked up at each call because it depends on the window's current palette; a stored colour would
// go stale when the palette changes.
QColor Form1::ButtonTextColour() const { return DesignColour(TextColour::ButtonText, palette()); }

// ---- Commands that lead away ----------------------------------------------------------

void Form1::Command3_Click() {
    Antwort = static_cast<float>(services_.AskYesNo(
        WindowId::Form1, QtText(TextId::Form1_Quit_Question), QtText(TextId::Form1_Quit_Title)));
    if (Antwort == AnswerYes) {
        // Unloading this window discards it: from here on only the services may be touched.
        DesktopServices& services = services_;
        services.UnloadWindow(WindowId::Form3);
        services.UnloadWindow(WindowId::Form2);
        services.UnloadWindow(WindowId::Form1);
        services.EndProgram();
    }
}

void Form1::Command7_Click() { services_.PrintWindowImage(WindowId::Form1); }

void Form1::Command4_Click() { services_.OpenWindow(WindowId::Form2); }

void Form1::Command5_Click() { services_.OpenWindow(WindowId::Form3); }

void Form1::Command8_Click() { services_.OpenWebPage(QString::fromUtf8(PathCommand8)); }

void Form1::Image1_Click() { services_.OpenWebPage(QString::fromUtf8(PathImage1)); }

void Form1::Image5_Click() { services_.OpenWebPage(QString::fromUtf8(PathImage5)); }

void Form1::Image6_Click() { services_.OpenWebPage(QString::fromUtf8(PathImage6)); }

void Form1::Image7_Click() { services_.OpenWebPage(QString::fromUtf8(PathImage7)); }

void Form1::Image8_Click() { services_.OpenWebPage(QString::fromUtf8(PathImage8)); }

}  // namespace kolvaron
