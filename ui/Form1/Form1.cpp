// The calculator window: its design tables, the reset and the two layouts, the calculate
// command as six procedures that show results and warnings as they go, and the other commands.
#include "Form1.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "InputCheck.hpp"
#include "KolvaronSettings.hpp"
#include "common/LayoutTable.hpp"

namespace kolvaron {

namespace {

using K = ControlKind;

constexpr int InteriorHeight = 8835;
constexpr int CompactWidth = 4695;
constexpr int WideWidth = 7800;
constexpr int FrameWidth = 90;  // the fixed border, 45 twips on each side
constexpr int CompactLogoLeft = 3369;
constexpr int WideLogoLeft = 6501;
constexpr int LogoTop = 120;

constexpr char Logo[] = ":/pictures/P2.jpg";
constexpr char Tile[] = ":/pictures/P3.jpg";

// clang-format off
// Background tiles, P3 at natural size, in painting order (each over the earlier ones).
const ControlSpec BackgroundTiles[] = {
    {"Image2(3)", K::Picture, Tile, 3360, 6480, 4500, 3300},
    {"Image2(2)", K::Picture, Tile, 3360, 3240, 4500, 3300},
    {"Image2(1)", K::Picture, Tile, 0, 3240, 4500, 3300},
    {"Image4", K::Picture, Tile, 0, 6240, 4500, 3300},
    {"Image3", K::Picture, Tile, 0, 0, 4500, 3300},
    {"Image2(0)", K::Picture, Tile, 3360, 0, 4500, 3300},
};

//  Control, kind, text or picture, left, top, width, height (twips), points, bold, colour
const ControlSpec TitleArea[] = {
    {"Label1", K::Label, "Kolvaron", 240, 240, 3375, 615, 18, true},
    {"Label7", K::Label, "für den Tavelo 3", 240, 720, 3375, 495, 18, true},
    {"Image1", K::Picture, Logo, 3360, 120, 1125, 1125},
};

const ControlSpec InputPanel[] = {
    {"Label4(0)", K::Label, "Gesamtmenge Kühlschierstoffbehälter", 240, 1440, 2775, 255},
    {"tfBehälter", K::TextBox, "", 240, 1680, 3855, 285},
    {"Label9", K::Label, "L", 4200, 1680, 255, 255},
    {"Label3", K::Label, "Benötigte Nachfüllmenge", 240, 2040, 2775, 255},
    {"tfNachfüllmenge", K::TextBox, "", 240, 2280, 3855, 285},
    {"Label10(0)", K::Label, "L", 4200, 2280, 255, 255},
    {"Label5(1)", K::Label, "Sollkonzentration", 240, 2640, 2775, 255, 8.25, false, TextColour::WindowText},
    {"tfSollkonzentration", K::TextBox, "", 240, 2880, 3855, 285},
    {"Label12(1)", K::Label, "%", 4200, 2880, 255, 255},
    {"Label5(0)", K::Label, "Gemessene Istkonzentration", 240, 3240, 2775, 255, 8.25, false, TextColour::WindowText},
    {"tfIstkonzentration", K::TextBox, "", 240, 3480, 3855, 285},
    {"Label13(0)", K::Label, "%", 4200, 3480, 255, 255},
    {"Line1(0)", K::Line, "", 240, 4080, 4440, 4080},
};

const ControlSpec SettingsPanel[] = {
    {"Label14(0)", K::Label, "Einstellungsdaten für den Tavelo 3", 240, 4200, 3255, 255, 8.25, true},
    {"Image5", K::StretchedPicture, ":/pictures/P4.jpg", 240, 4680, 1200, 1200},
    {"Label6(0)", K::Label, "Mischung", 1560, 4680, 735, 255},
    {"Konzentration", K::Label, "", 2400, 4680, 1695, 255},
    {"Label11(0)", K::Label, "%", 4200, 4680, 255, 255},
    {"Label6(3)", K::Label, "Menge", 1560, 5040, 615, 255},
    {"Menge", K::Label, "", 2400, 5040, 1695, 255},
    {"Label11(1)", K::Label, "L", 4200, 5040, 255, 255},
    {"Command6", K::Button, "&Auswertung der Berechung", 1560, 5520, 2895, 375, 8.25, true},
};

const ControlSpec CommandButtons[] = {
    {"Command1", K::Button, "&Berechnen", 240, 6000, 4215, 375, 8.25, true},
    {"Command2", K::Button, "&Löschen", 240, 6480, 4215, 375, 8.25, true},
    {"Command7", K::Button, "&Drucken", 240, 6960, 4215, 375, 8.25, true},
    {"Command5", K::Button, "Info &Tavelo", 240, 7440, 2055, 375, 8.25, true},
    {"Command4", K::Button, "&Impressum", 2400, 7440, 2055, 375, 8.25, true},
    {"Command3", K::Button, "&Ende", 240, 7920, 4215, 375, 8.25, true},
    {"Command8", K::Button, "A&ktion", 240, 8400, 2055, 375, 8.25, true},
    {"Label2", K::Label, settings::CopyrightNotice, 2400, 8520, 2175, 255, 6.75},
};

const ControlSpec EvaluationPanel[] = {
    {"Line2", K::Line, "", 4800, 8400, 4800, 1680},
    {"Label14(1)", K::Label, "Auswertungsdaten:", 4920, 1440, 3255, 255, 8.25, true},
    {"Label4(1)", K::Label, "Benötigte", 4920, 1680, 855, 255},
    {"Label4(5)", K::Label, "Wassermenge:", 4920, 1920, 1335, 255},
    {"Wasser", K::Label, "", 6360, 1920, 975, 255},
    {"Label4(3)", K::Label, "L", 7440, 1920, 135, 255},
    {"Label4(2)", K::Label, "Benötigte", 4920, 2280, 855, 255},
    {"Label4(6)", K::Label, "Konzentratmenge:", 4920, 2520, 1335, 255},
    {"Konzentrat", K::Label, "", 6360, 2520, 975, 255},
    {"Label4(4)", K::Label, "L", 7440, 2520, 135, 255},
    {"Label4(7)", K::Label, "Durchschnittliche", 4920, 2880, 1335, 255},
    {"Label4(8)", K::Label, "Anmischdauer*:", 4920, 3120, 1335, 255},
    {"Dauer", K::Label, "", 6360, 3120, 975, 255},
    {"Label4(9)", K::Label, "min", 7440, 3120, 255, 255},
    {"Label4(10)", K::Label,
     "*Geplante Anmischdauer mit dem Tavelo 3 bei einem durchschnittlichen Wasserfluss von ca. 1000l/h. ",
     4920, 3480, 2775, 615},
    {"Line1(1)", K::Line, "", 4920, 4080, 7680, 4080},
    {"Label14(2)", K::Label, "Besonders die Pflege eines guten Kühlschmierstoffes ist wichtig!", 4920, 4200, 3255, 495, 8.25, true},
    {"Image6", K::StretchedPicture, ":/pictures/P5.jpg", 4920, 4680, 1080, 1260},
    {"Label14(3)", K::Label, "Skalaro:", 6120, 4680, 3255, 255, 8.25, true},
    {"Label6(4)", K::Label, "Die Entfernung von Fremdölen.", 6120, 4920, 1695, 855},
    {"Image7", K::StretchedPicture, ":/pictures/P6.jpg", 4920, 5880, 1095, 1215},
    {"Label14(4)", K::Label, "Mikro:", 6120, 5880, 3255, 255, 8.25, true},
    {"Label6(2)", K::Label, "Die Belüftung des Kühlschmierstoffs.", 6120, 6120, 1575, 855},
    {"Image8", K::StretchedPicture, ":/pictures/P7.jpg", 4920, 7080, 1095, 1215},
    {"Label14(5)", K::Label, "Purovant:", 6120, 7080, 3255, 255, 8.25, true},
    {"Label6(1)", K::Label, "Die mobile Kühlschmierstoff Rundumpflege.", 6120, 7320, 1575, 855},
};

struct Tooltip {
    const char* control;
    const char* text;
};

const Tooltip Tooltips[] = {
    {"tfBehälter", "Hier bitte das Fassungsvermögen Ihres Kühlschmierstoffbehälters eingeben."},
    {"tfNachfüllmenge", "Hier bitte Ihre benötigte Nachfüllmenge eingeben."},
    {"tfSollkonzentration", "Hier bitte Ihre benötigte Konzentration eingeben."},
    {"tfIstkonzentration", "Hier bitte Ihre aktuell gemessene Konzentration eingeben."},
    {"Command1", "Hier klicken um den Rechenvorgang zu starten."},
    {"Command6", "Hier klicken um die Auswertung des Rechenvorgang zu erhalten."},
    {"Command2", "Hier klicken um die alten Eingaben zu löschen."},
    {"Command7", "Hier Klicken um die Übersicht zu drucken."},
    {"Command5", "Das Mischgerät Tavelo: Klicken um zur Herstellerseite zu gelangen."},
    {"Command4", "Hier Klicken um zum Impressum der Herstellerseite zu gelangen."},
    {"Command3", "Hier klicken um das Programm zu beenden."},
    {"Command8", "Hier Klicken um die aktuelle Aktion als PDF aus dem Internet zu laden."},
    {"Image1", "Für mehr Details zu unseren Produkten, bitte auf das Logo klicken."},
    {"Image5", "Das Mischgerät Tavelo: Klicken um zur Herstellerseite zu gelangen."},
    {"Image6", "Die Skalaro Ölskimmer: Klicken um zur Herstellerseite zu gelangen."},
    {"Image7", "Die Mikrobelüfter: Klicken um zur Herstellerseite zu gelangen."},
    {"Image8", "Der Purovant: Klicken um zur Herstellerseite zu gelangen."},
};

const char* const FocusOrder[] = {
    "tfBehälter", "tfNachfüllmenge", "tfSollkonzentration", "tfIstkonzentration",
    "Command1",   "Command6",        "Command2",            "Command7",
    "Command3",   "Command5",        "Command4",            "Command8",
};

// clang-format on

// Page paths of the link controls, after the website base address.
constexpr char PathImage1[] = "";
constexpr char PathImage5[] = "/catalog/oelskimmer/tavelo.html";
constexpr char PathImage6[] = "/catalog/oelskimmer/skimmer.html";
constexpr char PathImage7[] = "/catalog/oelskimmer/mikrobeluefter.html";
constexpr char PathImage8[] = "/catalog/oelskimmer/pv.html";
constexpr char PathCommand8[] = "/AktuelleAktion/Aktion.pdf";

constexpr int EnterKey = 13;
const QColor Red(255, 0, 0);

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename T>
T* Find(const QWidget* form, const char* name) {
    return static_cast<T*>(FindControl(form, QString::fromUtf8(name)));
}

// What a value label stands for, for screen readers: its caption before, its unit after.
struct ValueLabelName {
    const char* label;
    const char* caption;
    const char* unit;
};
const ValueLabelName ValueLabelNames[] = {
    {"Konzentration", "Mischung", "%"},
    {"Menge", "Menge", "L"},
    {"Wasser", "Benötigte Wassermenge", "L"},
    {"Konzentrat", "Benötigte Konzentratmenge", "L"},
    {"Dauer", "Durchschnittliche Anmischdauer", "min"},
};

void NameValueLabel(QLabel* label) {
    for (const ValueLabelName& entry : ValueLabelNames) {
        if (label->objectName() == QString::fromUtf8(entry.label)) {
            QString name = QString::fromUtf8(entry.caption);
            if (!label->text().isEmpty()) {
                name += QLatin1Char(' ') + label->text() + QLatin1Char(' ') +
                        QString::fromUtf8(entry.unit);
            }
            label->setAccessibleName(name);
        }
    }
}

// The value labels read as fields rather than as text: white, sunken, numbers to the right.
void StyleValueLabel(QLabel* label) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setIndent(3);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    NameValueLabel(label);
}

QString ColourName(const QLabel* label) { return TextColourOf(label).name(); }

}  // namespace

Form1::Form1(DesktopServices& services, NumberFormat format, QWidget* parent)
    : QWidget(parent), services_(services), format_(std::move(format)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kolvaron  V 2009/3"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont(8.25, false));
    setFixedSize(TwipsToPixels(CompactWidth), TwipsToPixels(InteriorHeight));

    for (auto table :
         {std::span<const ControlSpec>(BackgroundTiles), std::span<const ControlSpec>(TitleArea),
          std::span<const ControlSpec>(InputPanel), std::span<const ControlSpec>(SettingsPanel),
          std::span<const ControlSpec>(CommandButtons),
          std::span<const ControlSpec>(EvaluationPanel)}) {
        BuildControls(this, table);
    }

    tfBehälter = Find<QLineEdit>(this, "tfBehälter");
    tfNachfüllmenge = Find<QLineEdit>(this, "tfNachfüllmenge");
    tfSollkonzentration = Find<QLineEdit>(this, "tfSollkonzentration");
    tfIstkonzentration = Find<QLineEdit>(this, "tfIstkonzentration");
    Konzentration = Find<QLabel>(this, "Konzentration");
    Menge = Find<QLabel>(this, "Menge");
    Wasser = Find<QLabel>(this, "Wasser");
    Konzentrat = Find<QLabel>(this, "Konzentrat");
    Dauer = Find<QLabel>(this, "Dauer");
    Command1 = Find<QPushButton>(this, "Command1");
    Command2 = Find<QPushButton>(this, "Command2");
    Command3 = Find<QPushButton>(this, "Command3");
    Command4 = Find<QPushButton>(this, "Command4");
    Command5 = Find<QPushButton>(this, "Command5");
    Command6 = Find<QPushButton>(this, "Command6");
    Command7 = Find<QPushButton>(this, "Command7");
    Command8 = Find<QPushButton>(this, "Command8");
    Image1 = Find<QLabel>(this, "Image1");

    for (const Tooltip& tip : Tooltips) {
        QWidget* control = Find<QWidget>(this, tip.control);
        control->setToolTip(QString::fromUtf8(tip.text));
        control->setAccessibleDescription(QString::fromUtf8(tip.text));
    }
    for (QLabel* value : {Konzentration, Menge, Wasser, Konzentrat, Dauer}) {
        StyleValueLabel(value);
    }

    // Painting order: the tiles at the bottom in their own order, the logo just above them,
    // the footnote over its line, then text boxes and buttons above everything.
    Image1->lower();
    for (auto it = std::rbegin(BackgroundTiles); it != std::rend(BackgroundTiles); ++it) {
        Find<QWidget>(this, it->name)->lower();
    }
    Find<QWidget>(this, "Label4(10)")->raise();
    for (const char* name : FocusOrder) {
        Find<QWidget>(this, name)->raise();
    }

    for (std::size_t i = 1; i < std::size(FocusOrder); ++i) {
        setTabOrder(Find<QWidget>(this, FocusOrder[i - 1]), Find<QWidget>(this, FocusOrder[i]));
    }

    // Screen readers name each box after the caption above it.
    const std::pair<QLineEdit*, const char*> captions[] = {
        {tfBehälter, "Label4(0)"},
        {tfNachfüllmenge, "Label3"},
        {tfSollkonzentration, "Label5(1)"},
        {tfIstkonzentration, "Label5(0)"},
    };
    for (const auto& [box, captionName] : captions) {
        auto* caption = Find<QLabel>(this, captionName);
        caption->setBuddy(box);
        box->setAccessibleName(caption->text());
        box->installEventFilter(this);
    }

    Command6->setEnabled(false);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    OnClick(Image1, [this] { Image1_Click(); });
    OnClick(Find<QWidget>(this, "Image5"), [this] { Image5_Click(); });
    OnClick(Find<QWidget>(this, "Image6"), [this] { Image6_Click(); });
    OnClick(Find<QWidget>(this, "Image7"), [this] { Image7_Click(); });
    OnClick(Find<QWidget>(this, "Image8"), [this] { Image8_Click(); });
}

// ---- Load, reset, layouts -------------------------------------------------------------

void Form1::Form_Load() {
    services_.OpenWindow(WindowId::Form1);
    przLöschen();
    Volumen = Nachfuellmenge = Sollwert = Istwert = 0;
    Mischkonzentration = Konzentratmenge = Wassermenge = Gesamtmenge = Anmischdauer = 0;
    Antwort = berechnet = fehler = 0;
}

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
    Command6->setEnabled(false);
    Anmischdauer = 0;
    ClearCaption(Dauer);
    ApplyLayout(Layout::Compact);
    tfBehälter->setFocus();
}

void Form1::ApplyLayout(Layout layout) {
    layout_ = layout;
    const bool wide = layout == Layout::Wide;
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
    ApplyLayout(Layout::Wide);
    Command2->setFocus();
}

void Form1::Command2_Click() { przLöschen(); }

// ---- Enter-key navigation -------------------------------------------------------------

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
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
    return QWidget::eventFilter(watched, event);
}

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
        Command1->setFocus();
    }
}

// ---- Calculate command ----------------------------------------------------------------

void Form1::Command1_Click() {
    przVollständigkeit();
    if (fehler == 1) {
        return;
    }
    try {
        przRechnungKonzentration();
        przRechnungKonzentrat();
        przRechnungWasser();
        przPrüfroutine();
        przÜbernahme();
        przDauer();
    } catch (const ArithmeticError& error) {
        ReportCalculationFailure(error);
    }
}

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
    return tfBehälter;
}

void Form1::przVollständigkeit() {
    const InputCheckResult check =
        CheckInputs(tfBehälter->text().toStdString(), tfNachfüllmenge->text().toStdString(),
                    tfSollkonzentration->text().toStdString(),
                    tfIstkonzentration->text().toStdString(), format_);
    if (check.failed) {
        const InputFailureInfo& failed = *check.failed;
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

// Each computing step reads all four boxes again into the input variables, so that it can
// also run on its own on the current texts.
RefillInputs Form1::ReadBoxes() {
    const RefillInputs inputs =
        ReadInputs(tfBehälter->text().toStdString(), tfNachfüllmenge->text().toStdString(),
                   tfSollkonzentration->text().toStdString(),
                   tfIstkonzentration->text().toStdString(), format_);
    Volumen = inputs.Volumen;
    Nachfuellmenge = inputs.Nachfuellmenge;
    Sollwert = inputs.Sollwert;
    Istwert = inputs.Istwert;
    return inputs;
}

void Form1::przRechnungKonzentration() {
    const RefillInputs inputs = ReadBoxes();

    const MixingConcentration mixing = ComputeMixingConcentration(inputs);
    Mischkonzentration = mixing.Mischkonzentration;

    switch (mixing.Konzentrationsbereich) {
        case ConcentrationRange::BelowMinimum:
            services_.ShowMessage(WindowId::Form1, Text(LowConcentrationWarning));
            Mischkonzentration = MinMixingConcentration;
            SetCaption(Konzentration, Mischkonzentration);
            for (QLabel* label : {Konzentration, Konzentrat, Wasser}) {
                SetTextColour(label, Red);
            }
            break;
        case ConcentrationRange::AboveMaximum:
            for (QLabel* label : {Konzentration, Konzentrat, Wasser}) {
                SetTextColour(label, Red);
            }
            services_.ShowMessage(WindowId::Form1, Text(HighConcentrationWarning));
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
    ReadBoxes();
    Konzentratmenge = ComputeConcentrateAmount(Nachfuellmenge, Mischkonzentration);
    SetCaption(Konzentrat, Konzentratmenge);
}

void Form1::przRechnungWasser() {
    ReadBoxes();
    Wassermenge = ComputeWaterAmount(Nachfuellmenge, Mischkonzentration);
    SetCaption(Wasser, Wassermenge);
}

void Form1::przPrüfroutine() {
    if (CheckTankOverflow(Volumen, Nachfuellmenge)) {
        przLöschen();
        services_.ShowMessage(WindowId::Form1, Text(OverflowWarning));
        przLöschen();
    }
}

void Form1::przÜbernahme() {
    if (berechnet == 1) {
        Gesamtmenge = ComputeWholeLitres(Nachfuellmenge);
        SetCaption(Menge, Gesamtmenge);
    }
}

void Form1::przDauer() {
    if (berechnet == 1) {
        Anmischdauer = ComputeMixingDuration(Nachfuellmenge);
        SetCaption(Dauer, Anmischdauer);
    }
}

// A calculation that cannot be computed must not leave half a result on the screen that the
// user could take for a valid one: the message names the input, then every result goes, the
// inputs stay for correcting, and the evaluation can no longer be opened.
void Form1::ReportCalculationFailure(const ArithmeticError& error) {
    const InputField field = error.field().value_or(InputField::tfNachfüllmenge);
    services_.ShowMessage(WindowId::Form1, QString::fromUtf8(error.what()));

    for (QLabel* label : {Konzentration, Konzentrat, Wasser, Menge, Dauer}) {
        ClearCaption(label);
    }
    Mischkonzentration = Konzentratmenge = Wassermenge = Gesamtmenge = Anmischdauer = 0;
    berechnet = 0;
    Command6->setEnabled(false);
    ApplyLayout(Layout::Compact);
    Box(field)->setFocus();
}

// ---- Captions and colours -------------------------------------------------------------

void Form1::SetCaption(QLabel* label, float value) {
    label->setText(QString::fromStdString(FormatNumberText(value, format_)));
    NameValueLabel(label);
}

void Form1::ClearCaption(QLabel* label) {
    label->clear();
    NameValueLabel(label);
}

QColor Form1::ButtonTextColour() const { return DesignColour(TextColour::ButtonText, palette()); }

// ---- Commands that lead away ----------------------------------------------------------

void Form1::Command3_Click() {
    Antwort = static_cast<float>(services_.AskYesNo(
        WindowId::Form1, QStringLiteral("Wirklich beenden ?"), QStringLiteral("Beenden ?")));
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

// ---- Snapshot ---------------------------------------------------------------------------

QVariantMap Form1::snapshot() const {
    QVariantMap shot;
    for (const QLabel* label : {Konzentration, Menge, Wasser, Konzentrat, Dauer}) {
        shot.insert(label->objectName(), label->text());
    }
    for (const QLabel* label : {Konzentration, Konzentrat, Wasser}) {
        shot.insert(label->objectName() + QStringLiteral("Colour"), ColourName(label));
    }
    for (const QLineEdit* box :
         {tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration}) {
        shot.insert(box->objectName(), box->text());
    }
    shot.insert(QStringLiteral("Command6Enabled"), Command6->isEnabled());
    shot.insert(QStringLiteral("layout"),
                layout_ == Layout::Wide ? QStringLiteral("wide") : QStringLiteral("compact"));
    shot.insert(QStringLiteral("interiorWidthTwips"), width() * TwipsPerPixel);
    shot.insert(QStringLiteral("outerWidthTwips"), width() * TwipsPerPixel + FrameWidth);
    shot.insert(QStringLiteral("interiorHeightTwips"), height() * TwipsPerPixel);
    shot.insert(QStringLiteral("logoLeftPixels"), Image1->x());
    const QWidget* focused = focusWidget();
    shot.insert(QStringLiteral("focus"), focused != nullptr ? focused->objectName() : QString());
    shot.insert(QStringLiteral("visible"), isVisible());
    const std::pair<const char*, float> state[] = {
        {"Volumen", Volumen},
        {"Nachfuellmenge", Nachfuellmenge},
        {"Sollwert", Sollwert},
        {"Istwert", Istwert},
        {"Mischkonzentration", Mischkonzentration},
        {"Konzentratmenge", Konzentratmenge},
        {"Wassermenge", Wassermenge},
        {"Gesamtmenge", Gesamtmenge},
        {"Anmischdauer", Anmischdauer},
        {"Antwort", Antwort},
        {"berechnet", berechnet},
        {"fehler", fehler},
    };
    for (const auto& [name, value] : state) {
        shot.insert(QString::fromUtf8(name), value);
    }
    return shot;
}

}  // namespace kolvaron
