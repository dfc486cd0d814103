// The two information windows, Form2 (imprint) and Form3 (Tavelo 3), checked against their
// design: every control's kind, text, box, font, colour and tooltip, the painting order, the
// links and the close button, and the window life cycle through the recording services.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <ostream>
#include <vector>

#include "ControlProbes.hpp"
#include "DistinctPalette.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "KolvaronSettings.hpp"
#include "RecordingDesktopServices.hpp"
#include "common/DesignStyle.hpp"
#include "common/DesignTable.hpp"

namespace kolvaron {
namespace {

using Op = RecordedCall::Op;

// Picture and Stretched are both checked as a QLabel with a pixmap; they differ only in whether
// hasScaledContents() must be set. Label is a text label, Button a QPushButton.
enum class Kind { Label, Button, Picture, Stretched };
// Orange is a fixed RGB value in the checks, while the other two are palette roles and are looked
// up in the window's own palette when the test runs.
enum class Colour { ButtonText, Orange, HighlightedText };

// One control as the design describes it, written out here independently of the windows'
// own tables so that a slip in either shows up.
struct Designed {
    // The control's object name, as FindControl looks it up. Members of a control array carry
    // their index, as in "Label2(0)".
    const char* name;
    Kind kind;
    QString text;  // caption, or the picture's resource
    // In twips, relative to the window's interior, at 15 twips to the logical pixel. left may be
    // negative: -1560 puts a tile 104 pixels beyond the left edge, so only its right part shows.
    int left, top, width, height;
    // The members from here on have defaults, so a plain row can stop after its box. The rows are
    // aggregates filled in order: one that sets a tooltip must also spell out points, bold and
    // colour.
    double points = 8.25;
    bool bold = false;
    Colour colour = Colour::ButtonText;
    // Left empty, it demands that the control has no tooltip; it does not skip the check.
    QString tooltip = {};
};

// A point in twips and what a click there must open (nullopt: nothing).
struct Click {
    // Used only in the failure trace, to tell the points of one window apart.
    const char* what;
    int x, y;
    // Object name of the control that must lie uppermost at the point, which checks the stacking
    // before the click is even sent.
    const char* expectTopmost;
    std::optional<QString> path;
};

// Everything the parameterised tests expect of one window. It holds strings and resource paths but
// no pixmaps, because gtest builds the parameters when it registers the tests, which may be before
// the QApplication that a QPixmap needs.
struct WindowCase {
    // Serves as the window's expected object name, as the suffix of the test names and, in lower
    // case, as the screenshot's file name. It must be unique and hold only letters, digits and
    // underscores, which is what gtest accepts in a test name.
    const char* label;
    WindowId id;
    QString caption;
    // Must list every direct child widget, since the number of rows is compared with the number of
    // children. The order of the rows does not matter; stacking is given separately in
    // paintingOrder.
    std::vector<Designed> controls;
    std::vector<QString> paintingOrder;  // bottom to top
    std::vector<Click> clicks;
};

// Failure messages name the window instead of dumping the case's bytes.
void PrintTo(const WindowCase& windowCase, std::ostream* out) { *out << windowCase.label; }

const QString Tile = QStringLiteral(":/pictures/P3.jpg");
const QString Logo = QStringLiteral(":/pictures/P2.jpg");
const QString LogoTip =
    QStringLiteral("Für mehr Details zu unseren Produkten, bitte auf das Logo klicken.");
const QString Root;  // the site root: nothing appended to the base address

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The tiles overlap: Image3 covers x 0 to 4500 and Image2 x 1560 to 6060, with Image3 higher in
// the stack. A click meant for Image2 therefore has to lie right of 4500, such as 5000. The
// heading runs from 120 to 4530, so the point at x = 4500 is pixel 300, just past Image3's last
// column 299 but still on the heading.
WindowCase ImprintCase() {
    const QString heading = QStringLiteral(
        "Für mehr Details zu unserem Impressum, bitte auf den Impressumschriftzug klicken.");
    return {
        "Form2",
        WindowId::Form2,
        QStringLiteral("Impressum"),
        {
            {"Image4", Kind::Picture, QStringLiteral(":/pictures/P8.gif"), 120, 480, 4410, 750,
             8.25, false, Colour::ButtonText, heading},
            {"Image1", Kind::Picture, Logo, 4680, 120, 1125, 1125, 8.25, false, Colour::ButtonText,
             LogoTip},
            {"Label1", Kind::Label, S(settings::ImprintCompany), 480, 1320, 3255, 255},
            {"Label2", Kind::Label, S(settings::ImprintStreet), 480, 1560, 3255, 255},
            {"Label3", Kind::Label, S(settings::ImprintTown), 480, 1800, 3255, 255},
            {"Label4", Kind::Label, "Telefon:" + QString(3, ' ') + S(settings::ImprintPhone), 480,
             2040, 3255, 255},
            {"Label5", Kind::Label, "Telefax:" + QString(3, ' ') + S(settings::ImprintFax), 480,
             2280, 3255, 255},
            {"Label6", Kind::Label, "Mail:" + QString(9, ' ') + S(settings::ImprintMail), 480, 2520,
             3255, 255},
            {"Command1", Kind::Button, QStringLiteral("Schließen"), 4680, 2640, 1095, 375, 8.25,
             true},
            {"Label8", Kind::Label, QStringLiteral("Internet:"), 480, 2760, 735, 255},
            {"Label7", Kind::Label, S(settings::WebsiteHost), 1200, 2760, 2535, 255, 8.25, false,
             Colour::Orange},
            {"Image3", Kind::Picture, Tile, 0, 0, 4500, 3300},
            {"Image2", Kind::Picture, Tile, 1560, 0, 4500, 3300},
        },
        {"Image2", "Image1", "Image3", "Image4", "Label1", "Label2", "Label3", "Label4", "Label5",
         "Label6", "Label8", "Label7", "Command1"},
        {
            {"logo", 5242, 682, "Image1", Root},
            {"heading", 2325, 855, "Image4", QStringLiteral("/catalog/oelskimmer/impressum.html")},
            {"heading, right end over the second tile", 4500, 600, "Image4",
             QStringLiteral("/catalog/oelskimmer/impressum.html")},
            {"web address", 2467, 2887, "Label7", Root},
            {"company", 1000, 1447, "Label1", std::nullopt},
            {"street", 1000, 1687, "Label2", std::nullopt},
            {"town", 1000, 1927, "Label3", std::nullopt},
            {"telephone", 1000, 2167, "Label4", std::nullopt},
            {"fax", 1000, 2407, "Label5", std::nullopt},
            {"mail", 1000, 2647, "Label6", std::nullopt},
            {"Internet:", 800, 2887, "Label8", std::nullopt},
            {"left tile", 200, 3100, "Image3", std::nullopt},
            {"right tile", 5000, 1800, "Image2", std::nullopt},
            {"right tile at the window's edge", 6000, 3250, "Image2", std::nullopt},
        },
    };
}

// Several boxes overlap here, so the click points also test the stacking. Label2(0) reaches from y
// 1440 to 2415 and so lies under the line "Vollautomatisch", which starts at 2040; the click at
// 2167 is inside both and must reach Label2(2). The device name lies on the photo and opens the
// same page, so the picture has no dead spot.
WindowCase DeviceCase() {
    const QString page = QStringLiteral("/catalog/oelskimmer/tavelo.html");
    const double d = 9.75;
    return {
        "Form3",
        WindowId::Form3,
        QStringLiteral("Info - Mischgerät Tavelo"),
        {
            {"Image3", Kind::Stretched, QStringLiteral(":/pictures/P4.jpg"), 240, 0, 3000, 3480,
             8.25, false, Colour::ButtonText,
             QStringLiteral("Das Mischgerät Tavelo: Klicken um zur Herstellerseite zu gelangen.")},
            {"Label1", Kind::Label, QStringLiteral("Tavelo 3"), 360, 2760, 1575, 495, 15.75, true,
             Colour::HighlightedText,
             QStringLiteral("Für mehr Details zum Tavelo bitte auf das Bild klicken!")},
            {"Image1", Kind::Picture, Logo, 4680, 120, 1125, 1125, 8.25, false, Colour::ButtonText,
             LogoTip},
            {"Label2(0)", Kind::Label,
             QStringLiteral("Mischgerät zum Anmischen von Kühlschmierstoffen:"), 3360, 1440, 2415,
             975, d},
            {"Label2(2)", Kind::Label, QStringLiteral("- Vollautomatisch"), 3360, 2040, 1935, 255,
             d},
            {"Label2(1)", Kind::Label, QStringLiteral("- Hochgenau"), 3360, 2280, 1935, 255, d},
            {"Label2(3)", Kind::Label, QStringLiteral("- Kinderleicht"), 3360, 2520, 1935, 255, d},
            {"Label2(4)", Kind::Label, QStringLiteral("- Sicher"), 3360, 2760, 1935, 255, d},
            {"Command1", Kind::Button, QStringLiteral("Schließen"), 4680, 2640, 1095, 375, 8.25,
             true},
            {"Image2(0)", Kind::Picture, Tile, -1560, 0, 4500, 3300},
            {"Image2(1)", Kind::Picture, Tile, 2640, 0, 4500, 3300},
        },
        {"Image2(1)", "Image2(0)", "Image1", "Image3", "Label1", "Label2(0)", "Label2(1)",
         "Label2(2)", "Label2(3)", "Label2(4)", "Command1"},
        {
            {"photo", 1740, 1740, "Image3", page},
            {"photo beside the name", 2500, 3000, "Image3", page},
            {"device name over the photo", 1147, 3007, "Label1", page},
            {"logo", 5242, 682, "Image1", Root},
            {"description", 4000, 1600, "Label2(0)", std::nullopt},
            {"Vollautomatisch", 3500, 2167, "Label2(2)", std::nullopt},
            {"Hochgenau", 3500, 2407, "Label2(1)", std::nullopt},
            {"Kinderleicht", 3500, 2647, "Label2(3)", std::nullopt},
            {"Sicher, left of the button", 3500, 2887, "Label2(4)", std::nullopt},
            {"left tile", 100, 1500, "Image2(0)", std::nullopt},
            {"right tile between photo and text", 3300, 500, "Image2(1)", std::nullopt},
            {"right tile at the window's edge", 5900, 1800, "Image2(1)", std::nullopt},
        },
    };
}

// Turns a design point into window pixels. The logo's centre 5242, 682 is 349.5, 45.5 at 15 twips
// to the pixel, well inside its box of 312 to 386 by 8 to 82, so rounding cannot move the point to
// another control.
QPoint Pixels(int xTwips, int yTwips) { return {TwipsToPixels(xTwips), TwipsToPixels(yTwips)}; }

// Runs each test once per window. The windows are made by factories inside the recording services,
// so a test sees both the real widget and the list of calls it made, and no browser is started.
class InfoWindowTest : public testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        // The factories make a window on demand and without a parent, so each opening after an
        // unload yields a fresh copy in its design state.
        services.setFactory(WindowId::Form2, [this] { return new Form2(services); });
        services.setFactory(WindowId::Form3, [this] { return new Form3(services); });
    }

    // The window was built on this fixture's services, so it has to be gone before they are
    // destroyed. Some tests have already unloaded it themselves, so UnloadWindow also gets called
    // here with no window open.
    void TearDown() override {
        services.UnloadWindow(GetParam().id);
        FlushDeletes();
    }

    // Qt carries out a deleteLater() only when control returns to the event loop, which a test
    // body does not do by itself. Sending the pending DeferredDelete events, for all objects
    // because the receiver is null, destroys unloaded windows at once.
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window under test the way the program does, through the services. The result may
    // be null, so callers assert on it before use.
    QWidget* Open() {
        services.OpenWindow(GetParam().id);
        QWidget* window = services.window(GetParam().id);
        if (window != nullptr) {
            // Focus and key events go to the active window, so the tests must not go on before it
            // is active. This is an EXPECT because gtest's ASSERT macros need a function that
            // returns void.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }

    // The paths of the pages opened since the calls were last cleared, in order. A page opened
    // twice appears twice, so comparing with a one-element vector also proves that the click
    // opened it just once.
    std::vector<QString> WebPaths() const {
        std::vector<QString> paths;
        for (const RecordedCall& call : services.callsOf(Op::OpenWebPage)) {
            paths.push_back(call.path);
        }
        return paths;
    }

    RecordingDesktopServices services;
};

TEST_P(InfoWindowTest, WindowIsAFixedTopLevelWindowWithCaptionAndIcon) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), GetParam().label);
    EXPECT_EQ(window->windowTitle(), GetParam().caption);
    EXPECT_FALSE(window->windowIcon().pixmap(32).isNull());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Interior 6030 x 3270 twips, and the user cannot change it.
    EXPECT_EQ(window->size(), QSize(402, 218));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_P(InfoWindowTest, ControlsAreAsDesigned) {
    // Window text and button text differ here, so a caption of the wrong role shows.
    const guitest::DistinctPalette distinct;
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    // Taken from the window while the distinct palette is in force, so the expected role colours
    // come from the same source as the painted ones.
    const QPalette palette = window->palette();
    for (const Designed& want : GetParam().controls) {
        SCOPED_TRACE(want.name);
        QWidget* control = FindControl(window, QString::fromUtf8(want.name));
        ASSERT_NE(control, nullptr);
        // The comparison can be exact because every box in the design is a multiple of 15 twips, a
        // whole number of pixels: 4410 by 750 is 294 by 50.
        EXPECT_EQ(GeometryInTwips(control), QRect(want.left, want.top, want.width, want.height));
        EXPECT_EQ(control->toolTip(), want.tooltip);
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), want.points);
        EXPECT_EQ(control->font().bold(), want.bold);
        // font() gives only the font that was asked for. QFontInfo gives the one Qt really found,
        // so a missing Tahoma or a missing bold face shows up here instead of being silently
        // replaced.
        const QFontInfo shownFont(control->font());
        EXPECT_EQ(shownFont.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(shownFont.bold(), want.bold);
        // A button has only its caption left to check; the rest of the loop body needs a QLabel,
        // hence the continue.
        if (want.kind == Kind::Button) {
            auto* button = qobject_cast<QPushButton*>(control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), want.text);
            continue;
        }
        auto* label = qobject_cast<QLabel*>(control);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        if (want.kind == Kind::Label) {
            EXPECT_EQ(label->text(), want.text);
            EXPECT_FALSE(label->autoFillBackground());
            const QColor colour = want.colour == Colour::Orange ? QColor(255, 128, 0)
                                  : want.colour == Colour::HighlightedText
                                      ? palette.color(QPalette::HighlightedText)
                                      : palette.color(QPalette::ButtonText);
            // Compares the colour the label really uses for its text, not merely the role it was
            // given.
            EXPECT_EQ(TextColourOf(label), colour);
        } else {
            // Loads the plain file at its own size, so the comparison belongs to a device ratio of
            // 1. On a denser screen the windows may take the @2x file, which the high-resolution
            // tests cover.
            const QPixmap expected(want.text);
            // Without this, a wrong resource path could pass: two null pixmaps have equal sizes
            // and equal images.
            ASSERT_FALSE(expected.isNull()) << want.text.toStdString();
            const QPixmap shown = label->pixmap();
            EXPECT_EQ(shown.size(), expected.size());
            EXPECT_EQ(shown.toImage(), expected.toImage());
            EXPECT_EQ(label->hasScaledContents(), want.kind == Kind::Stretched);
        }
    }
    // Nothing beyond the design: no stray control a user could see or click.
    EXPECT_EQ(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              GetParam().controls.size());
}

TEST_P(InfoWindowTest, PaintingOrderPutsTheButtonOnTopAndTilesBelow) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    std::vector<QString> stacking;
    // Qt keeps the child widgets in children() in stacking order, lowest first, and raise() and
    // lower() move them within that list. Children that are not widgets have no place in the stack
    // and are left out.
    for (QObject* child : window->children()) {
        if (child->isWidgetType()) {
            stacking.push_back(child->objectName());
        }
    }
    EXPECT_EQ(stacking, GetParam().paintingOrder);
}

// Every click goes to the topmost control under the pointer, as a real click would; only the
// links open a page, each exactly once, and the window stays open.
TEST_P(InfoWindowTest, ClicksOpenOnlyTheLinkedPages) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    for (const Click& click : GetParam().clicks) {
        SCOPED_TRACE(click.what);
        // Drops the call that opened the window and those of the previous click, so what is
        // recorded next belongs to this click alone.
        services.calls.clear();
        const QPoint at = Pixels(click.x, click.y);
        // childAt() finds the topmost visible child as the pointer would. QTest delivers to
        // whatever widget it is given, so clicking a control found by name would miss another one
        // lying over it.
        QWidget* target = window->childAt(at);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QString::fromUtf8(click.expectTopmost));
        // mouseClick() expects a position within the target, so the window's coordinates are
        // converted first.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
        // Tests whether a path is present, not whether it has text: Root is an empty path and
        // still means that a page must open.
        if (click.path) {
            EXPECT_EQ(WebPaths(), std::vector<QString>{*click.path});
        } else {
            // Stricter than looking at the web pages: no recorded call of any kind may follow, so
            // an unload would fail here too.
            EXPECT_TRUE(services.calls.empty());
        }
        EXPECT_EQ(services.window(GetParam().id), window);
    }
    // A click on the interior outside every control (the window itself) does nothing either.
    services.calls.clear();
    // Sent straight to the window, bypassing childAt(). The point is the last pixel inside an
    // interior of 402 by 218.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(401, 217));
    EXPECT_TRUE(services.calls.empty());
}

TEST_P(InfoWindowTest, RightClickOnALinkOpensNothing) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    services.calls.clear();
    // The logo is a link in both windows, so a handler that ignored which button was pressed would
    // be caught here.
    QTest::mouseClick(FindControl(window, QStringLiteral("Image1")), Qt::RightButton);
    EXPECT_TRUE(services.calls.empty());
}

TEST_P(InfoWindowTest, OpensWithTheFocusOnSchliessen) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    auto* close = FindControl(window, QStringLiteral("Command1"));
    EXPECT_EQ(QApplication::focusWidget(), close);
    // The only control that takes the focus: Tab stays on it.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close);
}

TEST_P(InfoWindowTest, SchliessenUnloadsAndReopeningShowsTheDesignState) {
    // A QPointer turns null when its widget is destroyed, so the deletion can be checked later
    // without touching a dangling pointer.
    QPointer<QWidget> first = Open();
    ASSERT_NE(first, nullptr);
    // Leave a mark that only this copy carries, then close it with its own button.
    auto* firstLabel = qobject_cast<QLabel*>(FindControl(first, QStringLiteral("Label1")));
    const QString designed = firstLabel->text();
    firstLabel->setText(QStringLiteral("verändert"));
    first->move(first->pos() + QPoint(37, 23));
    // Cleared after the preparations, so that the click on the button must account for the single
    // call expected below.
    services.calls.clear();

    QTest::mouseClick(FindControl(first, QStringLiteral("Command1")), Qt::LeftButton);
    // An ASSERT, because the next lines read calls[0].
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].op, Op::UnloadWindow);
    EXPECT_EQ(services.calls[0].window, GetParam().id);
    // The services forget the window as soon as it is unloaded, while the widget itself lives on
    // until its deferred deletion; the flush below brings that about.
    EXPECT_EQ(services.window(GetParam().id), nullptr);
    FlushDeletes();
    EXPECT_TRUE(first.isNull());

    QWidget* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(second, QStringLiteral("Label1")))->text(),
              designed);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(second, QStringLiteral("Command1")));
}

TEST_P(InfoWindowTest, EnterOrSpaceOnTheFocusedButtonUnloads) {
    // Return is the key of the main block and Enter the one on the number pad; Qt reports them as
    // different keys, so both are tried. Each round opens a new window, because the one before was
    // unloaded.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QWidget* window = Open();
        ASSERT_NE(window, nullptr);
        services.calls.clear();
        // The key goes to the widget that has the focus on opening, so this also relies on the
        // button getting it without any click or Tab.
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_EQ(services.callsOf(Op::UnloadWindow).size(), 1u);
        EXPECT_EQ(services.window(GetParam().id), nullptr);
        // Removes the old copy before the next round opens another.
        FlushDeletes();
    }
}

TEST_P(InfoWindowTest, EscapeLeavesTheWindowOpen) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    services.calls.clear();
    // A QDialog closes on Escape by default; this check fails if the windows ever pick up that
    // behaviour.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(services.window(GetParam().id), window);
}

TEST_P(InfoWindowTest, OpeningTwiceGivesOneWindow) {
    QWidget* first = Open();
    QWidget* second = Open();
    // Needed before the comparison, since two failed openings would both be null and so count as
    // equal.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    FlushDeletes();
    int copies = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Equal pointers alone would not reveal a further copy that the services no longer know,
        // so the visible top-level windows with this name are counted as well.
        copies += top->objectName() == GetParam().label && top->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
}

TEST_P(InfoWindowTest, ScreenReadersGetNamesForTheButtonAndTheLinks) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    // Asks for the name through Qt's accessibility interface, as a screen reader does. A control
    // without an interface gives an empty name, so the comparison fails instead of the test
    // crashing.
    const auto name = [&](const char* control) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(FindControl(window, QString::fromUtf8(control)));
        return face == nullptr ? QString() : face->text(QAccessible::Name);
    };
    EXPECT_EQ(name("Command1"), QStringLiteral("Schließen"));
    for (const Designed& want : GetParam().controls) {
        // Only controls with a tooltip are expected to carry a description. In the imprint window
        // that leaves Image4 and Image1, in the device window Image3, Label1 and Image1.
        if (want.tooltip.isEmpty()) {
            continue;
        }
        SCOPED_TRACE(want.name);
        QWidget* control = FindControl(window, QString::fromUtf8(want.name));
        EXPECT_EQ(control->accessibleDescription(), want.tooltip);
        // Pictures are named by their tooltip; a label keeps its shown text as its name.
        EXPECT_EQ(name(want.name), want.kind == Kind::Label ? want.text : want.tooltip);
    }
}

TEST_P(InfoWindowTest, WritesAScreenshot) {
    QWidget* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KOLVARON_SCREENSHOT_DIR)));
    const QString file = QStringLiteral(KOLVARON_SCREENSHOT_DIR "/%1.png")
                             .arg(QString::fromUtf8(GetParam().label).toLower());
    const QPixmap shot = window->grab();
    // grab() returns device pixels, so the logical size is multiplied by the ratio: 402 by 218 at
    // 1, 804 by 436 at 2.
    EXPECT_EQ(shot.size(), QSize(402, 218) * shot.devicePixelRatio());
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

// The last argument names each run after its window, as in ControlsAreAsDesigned/Form2, in place
// of gtest's running index.
INSTANTIATE_TEST_SUITE_P(InfoWindows, InfoWindowTest, testing::Values(ImprintCase(), DeviceCase()),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.label);
                         });

// The address lines show the imprint settings after their fixed prefixes, nothing added.
TEST(ImprintTexts, SettingsFollowTheirPrefixesExactly) {
    // Declared before the window, so it is destroyed after it. The window is never shown: its
    // texts must be in place once it is constructed.
    RecordingDesktopServices services;
    Form2 window(services);
    // The padding is written out here, while ImprintCase builds it by count: three spaces after
    // Telefon: and Telefax:, nine after Mail:.
    EXPECT_EQ(window.Label4->text(), QStringLiteral("Telefon:   ") + S(settings::ImprintPhone));
    EXPECT_EQ(window.Label5->text(), QStringLiteral("Telefax:   ") + S(settings::ImprintFax));
    EXPECT_EQ(window.Label6->text(), QStringLiteral("Mail:         ") + S(settings::ImprintMail));
    // The shown web address is the base address without its scheme.
    const QString base = S(settings::WebsiteBase);
    // The whole strings must match, so the base address can have neither a path nor a trailing
    // slash. That is why the linked paths above begin with a slash of their own.
    EXPECT_TRUE(base == "https://" + window.Label7->text() ||
                base == "http://" + window.Label7->text())
        << base.toStdString();
}

}  // namespace
}  // namespace kolvaron
