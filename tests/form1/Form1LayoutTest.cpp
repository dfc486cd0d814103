// The calculator window as designed: every control's box, text and font against a copy of the
// design tables, the two layouts, tooltips, focus and painting order, and screenshots.
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <cmath>
#include <optional>

#include "DistinctPalette.hpp"
#include "Form1Fixture.hpp"
#include "KolvaronSettings.hpp"
#include "common/DesignStyle.hpp"
#include "common/DesignTable.hpp"

namespace kolvaron::form1test {
namespace {

// 15 is odd, so no whole number of twips is an exact half pixel: 7 and 8 twips are the closest
// either side, and negative positions (a tile left of the interior) mirror the positive ones.
TEST(TwipsToPixels, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    // The pairs around each half show the rounding: 22 twips are 1.47 px and give 1, 23 are 1.53
    // px and give 2. The larger values come from the window, such as 7800 by 8835 for the wide
    // interior, 520 by 589 px.
    const struct {
        int twips;
        int pixels;
    } cases[] = {
        {0, 0},      {7, 0},      {8, 1},      {15, 1},       {22, 1},       {23, 2},
        {3360, 224}, {3369, 225}, {6501, 433}, {4695, 313},   {7800, 520},   {8835, 589},
        {7626, 508}, {-7, 0},     {-8, -1},    {-1560, -104}, {-3369, -225},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips << " twips";
    }
}

TEST(TwipsToPixels, ConvertsEdgesSoThatTouchingBoxesStillTouch) {
    // The logo at 3369 ends at 4494 = 299.6 px: 75 px wide, not 75 + a rounding slip.
    EXPECT_EQ(TwipsToPixels(3369, 120, 1125, 1125), QRect(225, 8, 75, 75));
    const QRect upper = TwipsToPixels(0, 0, 4500, 3248);
    const QRect lower = TwipsToPixels(0, 3248, 4500, 3300);
    // The shared edge at 3248 twips is 216.53 px and rounds to 217 for both boxes. QRect::bottom()
    // is the last row inside the box, here 216, hence the added 1.
    EXPECT_EQ(upper.bottom() + 1, lower.top());
}

// A separate conversion for the expected values, so that an error in TwipsToPixels cannot cancel
// itself out. The division must be by 15.0: in whole numbers 8 / 15 would give 0 where 1 is
// wanted.
int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Rounds both edges and subtracts, instead of rounding the width. A box from 7 to 23 twips runs
// from pixel 0 to 2 and is 2 wide, though its 16 twips alone would round to 1.
QRect ExpectedBox(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(left + width) - Px(left), Px(top + height) - Px(top));
}

// The kind decides how a row is read and checked: a line gives end points, a box and a button must
// lie above everything else, and a picture has no text to compare.
enum class Kind { Label, Box, Button, Picture, Line };

// One row of the design, in twips. The name must equal the control's object name, including the
// index in brackets, because it is the key for the lookup.
struct Designed {
    const char* name;
    Kind kind;
    const char* text;
    int left, top, width, height;  // a line: x1, y1, x2, y2
    double points = 8.25;
    bool bold = false;
};

// clang-format off
// The design tables, copied here so that a slip in the window's own tables shows up.
const Designed Controls[] = {
    {"Label1", Kind::Label, "Kolvaron", 240, 240, 3375, 615, 18, true},
    {"Label7", Kind::Label, "für den Tavelo 3", 240, 720, 3375, 495, 18, true},
    {"Label4(0)", Kind::Label, "Gesamtmenge Kühlschierstoffbehälter", 240, 1440, 2775, 255},
    {"tfBehälter", Kind::Box, "", 240, 1680, 3855, 285},
    {"Label9", Kind::Label, "L", 4200, 1680, 255, 255},
    {"Label3", Kind::Label, "Benötigte Nachfüllmenge", 240, 2040, 2775, 255},
    {"tfNachfüllmenge", Kind::Box, "", 240, 2280, 3855, 285},
    {"Label10(0)", Kind::Label, "L", 4200, 2280, 255, 255},
    {"Label5(1)", Kind::Label, "Sollkonzentration", 240, 2640, 2775, 255},
    {"tfSollkonzentration", Kind::Box, "", 240, 2880, 3855, 285},
    {"Label12(1)", Kind::Label, "%", 4200, 2880, 255, 255},
    {"Label5(0)", Kind::Label, "Gemessene Istkonzentration", 240, 3240, 2775, 255},
    {"tfIstkonzentration", Kind::Box, "", 240, 3480, 3855, 285},
    {"Label13(0)", Kind::Label, "%", 4200, 3480, 255, 255},
    {"Line1(0)", Kind::Line, "", 240, 4080, 4440, 4080},
    {"Label14(0)", Kind::Label, "Einstellungsdaten für den Tavelo 3", 240, 4200, 3255, 255, 8.25, true},
    {"Image5", Kind::Picture, "", 240, 4680, 1200, 1200},
    {"Label6(0)", Kind::Label, "Mischung", 1560, 4680, 735, 255},
    {"Konzentration", Kind::Label, "", 2400, 4680, 1695, 255},
    {"Label11(0)", Kind::Label, "%", 4200, 4680, 255, 255},
    {"Label6(3)", Kind::Label, "Menge", 1560, 5040, 615, 255},
    {"Menge", Kind::Label, "", 2400, 5040, 1695, 255},
    {"Label11(1)", Kind::Label, "L", 4200, 5040, 255, 255},
    {"Command6", Kind::Button, "&Auswertung der Berechung", 1560, 5520, 2895, 375, 8.25, true},
    {"Command1", Kind::Button, "&Berechnen", 240, 6000, 4215, 375, 8.25, true},
    {"Command2", Kind::Button, "&Löschen", 240, 6480, 4215, 375, 8.25, true},
    {"Command7", Kind::Button, "&Drucken", 240, 6960, 4215, 375, 8.25, true},
    {"Command5", Kind::Button, "Info &Tavelo", 240, 7440, 2055, 375, 8.25, true},
    {"Command4", Kind::Button, "&Impressum", 2400, 7440, 2055, 375, 8.25, true},
    {"Command3", Kind::Button, "&Ende", 240, 7920, 4215, 375, 8.25, true},
    {"Command8", Kind::Button, "A&ktion", 240, 8400, 2055, 375, 8.25, true},
    {"Label2", Kind::Label, settings::CopyrightNotice, 2400, 8520, 2175, 255, 6.75},
    {"Line2", Kind::Line, "", 4800, 8400, 4800, 1680},
    {"Label14(1)", Kind::Label, "Auswertungsdaten:", 4920, 1440, 3255, 255, 8.25, true},
    {"Label4(1)", Kind::Label, "Benötigte", 4920, 1680, 855, 255},
    {"Label4(5)", Kind::Label, "Wassermenge:", 4920, 1920, 1335, 255},
    {"Wasser", Kind::Label, "", 6360, 1920, 975, 255},
    {"Label4(3)", Kind::Label, "L", 7440, 1920, 135, 255},
    {"Label4(2)", Kind::Label, "Benötigte", 4920, 2280, 855, 255},
    {"Label4(6)", Kind::Label, "Konzentratmenge:", 4920, 2520, 1335, 255},
    {"Konzentrat", Kind::Label, "", 6360, 2520, 975, 255},
    {"Label4(4)", Kind::Label, "L", 7440, 2520, 135, 255},
    {"Label4(7)", Kind::Label, "Durchschnittliche", 4920, 2880, 1335, 255},
    {"Label4(8)", Kind::Label, "Anmischdauer*:", 4920, 3120, 1335, 255},
    {"Dauer", Kind::Label, "", 6360, 3120, 975, 255},
    {"Label4(9)", Kind::Label, "min", 7440, 3120, 255, 255},
    {"Label4(10)", Kind::Label,
     "*Geplante Anmischdauer mit dem Tavelo 3 bei einem durchschnittlichen Wasserfluss von ca. 1000l/h. ",
     4920, 3480, 2775, 615},
    {"Line1(1)", Kind::Line, "", 4920, 4080, 7680, 4080},
    {"Label14(2)", Kind::Label, "Besonders die Pflege eines guten Kühlschmierstoffes ist wichtig!", 4920, 4200, 3255, 495, 8.25, true},
    {"Image6", Kind::Picture, "", 4920, 4680, 1080, 1260},
    {"Label14(3)", Kind::Label, "Skalaro:", 6120, 4680, 3255, 255, 8.25, true},
    {"Label6(4)", Kind::Label, "Die Entfernung von Fremdölen.", 6120, 4920, 1695, 855},
    {"Image7", Kind::Picture, "", 4920, 5880, 1095, 1215},
    {"Label14(4)", Kind::Label, "Mikro:", 6120, 5880, 3255, 255, 8.25, true},
    {"Label6(2)", Kind::Label, "Die Belüftung des Kühlschmierstoffs.", 6120, 6120, 1575, 855},
    {"Image8", Kind::Picture, "", 4920, 7080, 1095, 1215},
    {"Label14(5)", Kind::Label, "Purovant:", 6120, 7080, 3255, 255, 8.25, true},
    {"Label6(1)", Kind::Label, "Die mobile Kühlschmierstoff Rundumpflege.", 6120, 7320, 1575, 855},
    {"Image3", Kind::Picture, "", 0, 0, 4500, 3300},
    {"Image2(0)", Kind::Picture, "", 3360, 0, 4500, 3300},
    {"Image2(1)", Kind::Picture, "", 0, 3240, 4500, 3300},
    {"Image2(2)", Kind::Picture, "", 3360, 3240, 4500, 3300},
    {"Image4", Kind::Picture, "", 0, 6240, 4500, 3300},
    {"Image2(3)", Kind::Picture, "", 3360, 6480, 4500, 3300},
};

// clang-format on

const char* const Tiles[] = {"Image2(3)", "Image2(2)", "Image2(1)",
                             "Image4",    "Image3",    "Image2(0)"};

// Gives null for a name the window does not have. The names are UTF-8 because some contain
// umlauts.
QWidget* Control(const Form1* form, const char* name) {
    return form->findChild<QWidget*>(QString::fromUtf8(name));
}

using Form1Layout = Form1Fixture;

// Texts are compared only in the design state: a calculation fills boxes and value labels.
void ExpectDesignedControls(const Form1* form, bool designTexts) {
    for (const Designed& d : Controls) {
        SCOPED_TRACE(d.name);
        QWidget* w = Control(form, d.name);
        ASSERT_NE(w, nullptr);
        if (d.kind == Kind::Line) {
            // One pixel thick, from the first end point up to the second.
            const bool horizontal = d.top == d.height;
            // Line1(0) runs from 240 to 4440 at 4080, which gives x 16, y 272 and a width of 280.
            // Line2 is given from the bottom up, 8400 to 1680, so its top is the smaller value,
            // 112, and its height 560 - 112 = 448.
            const QRect expected = horizontal
                                       ? QRect(Px(d.left), Px(d.top), Px(d.width) - Px(d.left), 1)
                                       : QRect(Px(d.left), Px(std::min(d.top, d.height)), 1,
                                               std::abs(Px(d.height) - Px(d.top)));
            EXPECT_EQ(w->geometry(), expected);
            // A line has neither font nor text to check, so the rest is skipped.
            continue;
        }
        EXPECT_EQ(w->geometry(), ExpectedBox(d.left, d.top, d.width, d.height));
        EXPECT_EQ(w->font().family(), QStringLiteral("Tahoma"));
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), d.points);
        EXPECT_EQ(w->font().bold(), d.bold);
        const QString text = QString::fromUtf8(d.text);
        // Fixed captions are still compared after a calculation; only the boxes and the rows with
        // an empty design text, the value labels among them, are passed over.
        if (!designTexts && (d.kind == Kind::Box || text.isEmpty())) {
            continue;
        }
        // The kind from the table is what makes the casts below valid, as static_cast does not
        // check the type. Line never gets here and is listed so that the switch names each kind.
        switch (d.kind) {
            case Kind::Label:
                EXPECT_EQ(static_cast<QLabel*>(w)->text(), text);
                // Captions must wrap, since several are longer than one line of their box; labels
                // that start empty are exempt.
                EXPECT_TRUE(static_cast<QLabel*>(w)->wordWrap() || text.isEmpty());
                break;
            case Kind::Box:
                EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), text);
                EXPECT_EQ(static_cast<QLineEdit*>(w)->maxLength(), 6);
                break;
            case Kind::Button: {
                auto* button = static_cast<QPushButton*>(w);
                EXPECT_EQ(button->text(), text);
                break;
            }
            case Kind::Picture:
            case Kind::Line:
                break;
        }
    }
}

TEST_F(Form1Layout, EveryControlStandsWhereTheDesignPutsItInBothLayouts) {
    ExpectDesignedControls(form, true);
    // The logo is missing from the table because it moves with the layout: 3369 twips from the
    // left here, 6501 in the wide one, which round to 225 and 433 px.
    EXPECT_EQ(Control(form, "Image1")->geometry(), QRect(225, 8, 75, 75));
    EXPECT_EQ(form->size(), QSize(313, 589));

    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    // The same table serves again, because switching the layout moves no control but the logo and
    // changes the window's width.
    ExpectDesignedControls(form, false);
    EXPECT_EQ(Control(form, "Image1")->geometry(), QRect(433, 8, 75, 75));
    EXPECT_EQ(form->size(), QSize(520, 589));
}

TEST(Form1Design, BeforeLoadingTheLogoStandsAtItsDesignedPlace) {
    // Declared before the window, so that it is destroyed after the window that uses it. The
    // fixture is avoided here because it would already have run Form_Load.
    RecordingDesktopServices services;
    Form1 form(services, NumberFormat::German());
    const Form1Insides in(form);
    // 3360 twips are exactly 224 px, one pixel left of the place the logo has after loading.
    EXPECT_EQ(in.Image1->geometry(), QRect(224, 8, 75, 75));
    EXPECT_EQ(form.size(), QSize(313, 589));
    EXPECT_FALSE(in.Command6->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kolvaron  V 2009/3"));
}

TEST_F(Form1Layout, TheWindowCannotBeResizedInEitherLayout) {
    // Equal minimum and maximum sizes are what fixes the window; Qt clamps the resize below to
    // them.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    form->resize(600, 700);
    EXPECT_EQ(form->size(), QSize(313, 589));
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->maximumSize(), QSize(520, 589));
}

TEST_F(Form1Layout, CompactLayoutHidesTheWholeEvaluationPanel) {
    // Hiding works by position alone: the interior is 313 px wide, and the panel begins with the
    // line at 4800 twips, which is pixel 320.
    const int interior = form->width();
    int behind = 0;
    for (const Designed& d : Controls) {
        // For a line the width field holds the second x, so the leftmost point is the smaller of
        // the two.
        const int left = d.kind == Kind::Line ? std::min(d.left, d.width) : d.left;
        QWidget* w = Control(form, d.name);
        if (left >= 4800) {
            EXPECT_GE(w->x(), interior) << d.name;  // the line at 4800 included
            ++behind;
        } else if (std::string_view(d.name).starts_with("Image2") ||
                   std::string_view(d.name) == "Image4" || std::string_view(d.name) == "Image3") {
            continue;  // tiles reach beyond the interior on purpose
        } else {
            // QRect::right() is the last column inside the box, so a control may reach at most
            // column 312.
            EXPECT_LE(w->geometry().right(), interior - 1) << d.name;
        }
    }
    // Pins the number of rows in the panel, so that a row lost from the table or moved across the
    // boundary shows up.
    EXPECT_EQ(behind, 26);
}

TEST_F(Form1Layout, InTheWideLayoutOnlyTilesLieUnderTheLogo) {
    Calculate("1000", "200", "8", "7");
    Press(in->Command6);
    const QRect logo = in->Image1->geometry();
    EXPECT_EQ(logo, ExpectedBox(6501, 120, 1125, 1125));
    for (const Designed& d : Controls) {
        // Compared as string_view, so that the characters count and not the addresses of the two
        // literals.
        if (std::find_if(std::begin(Tiles), std::end(Tiles), [&](const char* t) {
                return std::string_view(t) == d.name;
            }) != std::end(Tiles)) {
            continue;
        }
        EXPECT_FALSE(Control(form, d.name)->geometry().intersects(logo)) << d.name;
    }
}

TEST_F(Form1Layout, TilesCoverTheWholeInteriorOfTheWideLayout) {
    // Starts with the full 520 by 589 px and cuts out one tile after another; whatever is left
    // would be a gap. No switch to the wide layout is needed, as the tiles have the same places in
    // both.
    QRegion uncovered(QRect(0, 0, 520, 589));
    for (const char* tile : Tiles) {
        uncovered -= QRegion(Control(form, tile)->geometry());
    }
    EXPECT_TRUE(uncovered.isEmpty());
}

TEST_F(Form1Layout, PaintingOrderPutsTilesLowestAndTheControlsOnTop) {
    // Qt paints sibling widgets in the order of this list, so a higher index lies further on top.
    // Raising or lowering a widget changes its place in it.
    const QObjectList& stack = form->children();
    auto at = [&](const char* name) {
        return static_cast<int>(stack.indexOf(Control(form, name)));
    };
    // Tiles is listed from the lowest upwards, so each entry must come after its predecessor;
    // reordering that array changes what is tested.
    for (std::size_t i = 1; i < std::size(Tiles); ++i) {
        EXPECT_LT(at(Tiles[i - 1]), at(Tiles[i])) << Tiles[i];
    }
    EXPECT_LT(at("Image2(0)"), at("Image1"));
    // In the compact layout the logo begins at pixel 225 while both headings reach to 241, so the
    // headings must lie above it to stay readable.
    EXPECT_LT(at("Image1"), at("Label1"));
    EXPECT_LT(at("Image1"), at("Label7"));
    // The note's box ends at 4095 twips and so crosses the line at 4080.
    EXPECT_LT(at("Line1(1)"), at("Label4(10)"));
    // These two overlap by one pixel row: the caption ends at 4695 twips and the picture starts at
    // 4680.
    EXPECT_LT(at("Label14(2)"), at("Image6"));
    // Both start at the far end, -1 and the size of the list, so that the first control of each
    // group replaces them. Comparing only the extremes then covers each pair.
    int highestOther = -1;
    int lowestControl = static_cast<int>(stack.size());
    for (const Designed& d : Controls) {
        if (d.kind == Kind::Box || d.kind == Kind::Button) {
            lowestControl = std::min(lowestControl, at(d.name));
        } else {
            highestOther = std::max(highestOther, at(d.name));
        }
    }
    EXPECT_LT(highestOther, lowestControl);
}

struct TooltipCase {
    const char* control;
    const char* tooltip;
};
// The order counts: the tooltip test takes the logo's text from index 12, so a row added before
// Image1 shifts it.
const TooltipCase TooltipCases[] = {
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

TEST_F(Form1Layout, TooltipsAreExactlyTheDesignedOnes) {
    for (const Designed& d : Controls) {
        QWidget* w = Control(form, d.name);
        const auto it = std::find_if(
            std::begin(TooltipCases), std::end(TooltipCases),
            [&](const TooltipCase& c) { return std::string_view(c.control) == d.name; });
        // A control without a row must have no tooltip at all, so a stray one fails as well as a
        // missing one.
        const QString expected =
            it == std::end(TooltipCases) ? QString() : QString::fromUtf8(it->tooltip);
        EXPECT_EQ(w->toolTip(), expected) << d.name;
        EXPECT_EQ(w->accessibleDescription(), expected) << d.name;
    }
    // The logo has no row in Controls, so the loop above does not reach it.
    EXPECT_EQ(in->Image1->toolTip(), QString::fromUtf8(TooltipCases[12].tooltip));

    // Resting the mouse really shows it (the logo is a picture, not a standard control).
    const QPoint inside = in->Image1->rect().center();
    // Sending the event directly avoids waiting for the hover delay. It needs both the local and
    // the global position.
    QHelpEvent help(QEvent::ToolTip, inside, in->Image1->mapToGlobal(inside));
    QApplication::sendEvent(in->Image1, &help);
    EXPECT_EQ(QToolTip::text(), in->Image1->toolTip());
    // The tooltip is shared by the whole application and would otherwise stay up into the next
    // test.
    QToolTip::hideText();
}

TEST_F(Form1Layout, DesignedTextColours) {
    const QString windowText = QApplication::palette().color(QPalette::WindowText).name();
    EXPECT_EQ(TextColourOf(Control(form, "Label5(1)")).name(), windowText);
    EXPECT_EQ(TextColourOf(Control(form, "Label5(0)")).name(), windowText);
    for (const char* name : {"Label1", "Label4(0)", "Label3", "Label14(2)", "Konzentration"}) {
        EXPECT_EQ(TextColourOf(Control(form, name)).name(), ButtonTextColour()) << name;
    }
}

// The window made under a palette in which window text and button text differ, as they do in
// many desktop themes: only there does a caption given the wrong role show it.
class Form1DistinctColours : public Form1Fixture {
  protected:
    void SetUp() override {
        // The palette has to be in place before the base class creates the window.
        palette_.emplace();
        Form1Fixture::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the fixture finishes with the window first, and the palette object
        // goes last.
        Form1Fixture::TearDown();
        palette_.reset();
    }

  private:
    std::optional<guitest::DistinctPalette> palette_;
};

TEST_F(Form1DistinctColours, EveryCaptionHasItsDesignedRoleAndResultsReturnToButtonText) {
    const QColor windowText(guitest::DistinctPalette::WindowText);
    const QColor buttonText(guitest::DistinctPalette::ButtonText);
    // Only these two captions take the window text colour; the rest, value labels included, must
    // use button text.
    const QStringList inWindowText = {QStringLiteral("Label5(1)"), QStringLiteral("Label5(0)")};
    int captions = 0;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("Image"))) {
            continue;  // pictures draw no text
        }
        ++captions;
        const QColor want = inWindowText.contains(name) ? windowText : buttonText;
        EXPECT_EQ(TextColourOf(label).name(), want.name()) << name.toStdString();
    }
    // Guards against a loop that passes because it found hardly a label to check.
    EXPECT_GT(captions, 20);

    // Red for a mix above the device's range, then back to the design's colour.
    Calculate(QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("20"),
              QStringLiteral("1"));
    // Red has to be seen first, or the return to button text below would prove nothing. In
    // figures, 100 L at 20 % hold 20 L of concentrate and 90 L at 1 % bring 0.9 L, so the 10 L
    // added would need 191 %.
    ASSERT_EQ(TextColourOf(Control(form, "Konzentration")).name(), RedColour());
    Calculate(QStringLiteral("1000"), QStringLiteral("200"), QStringLiteral("8"),
              QStringLiteral("7"));
    for (const char* name : {"Konzentration", "Konzentrat", "Wasser", "Menge", "Dauer"}) {
        EXPECT_EQ(TextColourOf(Control(form, name)).name(), buttonText.name()) << name;
    }
}

TEST_F(Form1Layout, TabFollowsTheDesignedOrderAndSkipsTheDisabledEvaluationButton) {
    // Begins with the second box because the focus starts in tfBehälter; eleven Tabs go once round
    // and end there again.
    const QStringList withoutEvaluation = {
        QStringLiteral("tfNachfüllmenge"),    QStringLiteral("tfSollkonzentration"),
        QStringLiteral("tfIstkonzentration"), QStringLiteral("Command1"),
        QStringLiteral("Command2"),           QStringLiteral("Command7"),
        QStringLiteral("Command3"),           QStringLiteral("Command5"),
        QStringLiteral("Command4"),           QStringLiteral("Command8"),
        QStringLiteral("tfBehälter")};
    ASSERT_EQ(Focused(), QStringLiteral("tfBehälter"));
    QStringList seen;
    for (int i = 0; i < withoutEvaluation.size(); ++i) {
        // The key goes to whichever control has the focus at that moment, so the loop follows the
        // real chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << Focused();
    }
    EXPECT_EQ(seen, withoutEvaluation);

    Calculate("1000", "200", "8", "7");
    // Sets a known starting point, whatever the calculation did to the focus.
    in->Command1->setFocus();
    QTest::keyClick(in->Command1, Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("Command6"));
    QTest::keyClick(in->Command6, Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("Command2"));
}

TEST_F(Form1Layout, ScreenReadersGetNamesAndValues) {
    EXPECT_EQ(in->tfBehälter->accessibleName(),
              QStringLiteral("Gesamtmenge Kühlschierstoffbehälter"));
    EXPECT_EQ(in->tfNachfüllmenge->accessibleName(), QStringLiteral("Benötigte Nachfüllmenge"));
    EXPECT_EQ(in->tfSollkonzentration->accessibleName(), QStringLiteral("Sollkonzentration"));
    EXPECT_EQ(in->tfIstkonzentration->accessibleName(),
              QStringLiteral("Gemessene Istkonzentration"));
    // Without a result a value label is announced by its caption alone; with one, the value and
    // its unit follow.
    EXPECT_EQ(in->Konzentration->accessibleName(), QStringLiteral("Mischung"));
    Calculate("1000", "200", "8", "7");
    // The 12 agrees with a simple balance: 1000 L at 8 % hold 80 L of concentrate, the 800 L left
    // at 7 % bring 56 L, and the missing 24 L in 200 L make 12 %.
    EXPECT_EQ(in->Konzentration->accessibleName(), QStringLiteral("Mischung 12 %"));
    // The spoken name joins the two captions Label4(7) and Label4(8), without the asterisk and
    // colon that they show.
    EXPECT_EQ(in->Dauer->accessibleName(),
              QStringLiteral("Durchschnittliche Anmischdauer 12,5 min"));
    // Clearing must take the value out of the spoken name too, not just off the screen.
    Press(in->Command2);
    EXPECT_EQ(in->Menge->accessibleName(), QStringLiteral("Menge"));
}

// Not a check but a picture to look at: both layouts with the worked example.
TEST_F(Form1Layout, WritesScreenshotsOfBothLayouts) {
    const QString folder = QStringLiteral(KOLVARON_SCREENSHOT_DIR);
    // mkpath creates missing parent folders and also succeeds when the folder is already there.
    ASSERT_TRUE(QDir().mkpath(folder));
    Calculate("1000", "200", "8", "7");
    const QImage compact = form->grab().toImage();
    // grab() delivers device pixels, so at a ratio of 2 the compact picture is 626 by 1178.
    EXPECT_EQ(compact.size(), QSize(313, 589) * form->devicePixelRatio());
    EXPECT_TRUE(compact.save(folder + QStringLiteral("/form1-compact.png")));
    Press(in->Command6);
    const QImage wide = form->grab().toImage();
    EXPECT_EQ(wide.size(), QSize(520, 589) * form->devicePixelRatio());
    EXPECT_TRUE(wide.save(folder + QStringLiteral("/form1-wide.png")));
}

}  // namespace
}  // namespace kolvaron::form1test
