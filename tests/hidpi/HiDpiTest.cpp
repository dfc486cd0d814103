// The windows on a screen with more device pixels than logical ones: the same logical geometry
// as designed, fonts in points, pictures drawn from their sharpest source at their designed
// logical size, and screenshots at the scale for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ControlProbes.hpp"
#include "Form1/Form1.hpp"
#include "Form1Fixture.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "MessageInk.hpp"
#include "RecordingDesktopServices.hpp"
#include "common/DesignTable.hpp"
#include "common/Pictures.hpp"

inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << " x " << s.height(); }

namespace kolvaron {
namespace {

qreal Ratio() { return qApp->devicePixelRatio(); }

QSize Device(QSize logical) { return (QSizeF(logical) * Ratio()).toSize(); }

QLabel* Picture(const QWidget* window, const char* name) {
    return qobject_cast<QLabel*>(FindControl(window, QString::fromUtf8(name)));
}

// The largest difference in any colour channel between two images of the same size, and how
// many pixels differ by more than a rounding step.
struct Difference {
    int largest = 0;
    int pixelsOff = 0;
};

Difference Compare(const QImage& shown, const QImage& expected) {
    // Premultiplied, so that every fully transparent pixel compares alike whatever its colour.
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int off =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.largest = std::max(d.largest, off);
            d.pixelsOff += off > 2 ? 1 : 0;
        }
    }
    return d;
}

// The part of a grabbed window image that a control covers, in device pixels.
QImage Region(const QImage& shot, const QWidget* control, QSize logicalSize) {
    const QPoint at = (QPointF(control->pos()) * Ratio()).toPoint();
    return shot.copy(QRect(at, Device(logicalSize)));
}

QString ScreenshotName(const char* stem) {
    return QStringLiteral(KOLVARON_SCREENSHOT_DIR "/%1@%2x.png")
        .arg(QString::fromUtf8(stem), QString::number(Ratio()));
}

class HiDpi : public testing::Test {
  protected:
    void SetUp() override {
        // Without the scale every check below would hold trivially.
        ASSERT_GT(Ratio(), 1.0) << "QT_SCALE_FACTOR was not applied";
        ASSERT_DOUBLE_EQ(Ratio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    // The calculator window after a calculation, in the wide layout.
    std::unique_ptr<Form1> WideForm1() {
        auto form = std::make_unique<Form1>(services, NumberFormat::German());
        services.setFactory(WindowId::Form1, [f = form.get()] { return f; });
        form->Form_Load();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const form1test::Form1Insides in(*form);
        in.tfBehälter->setText(QStringLiteral("1000"));
        in.tfNachfüllmenge->setText(QStringLiteral("200"));
        in.tfSollkonzentration->setText(QStringLiteral("8"));
        in.tfIstkonzentration->setText(QStringLiteral("7"));
        QTest::mouseClick(in.Command1, Qt::LeftButton);
        QTest::mouseClick(in.Command6, Qt::LeftButton);
        EXPECT_EQ(form->layout(), Form1::Layout::Wide);
        return form;
    }

    template <typename Window>
    std::unique_ptr<Window> Shown() {
        auto window = std::make_unique<Window>(services);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    RecordingDesktopServices services;
};

// ---- Geometry and fonts ----------------------------------------------------------------

TEST_F(HiDpi, CalculatorWindowKeepsItsDesignedLogicalGeometryInBothLayouts) {
    auto form = std::make_unique<Form1>(services, NumberFormat::German());
    services.setFactory(WindowId::Form1, [f = form.get()] { return f; });
    form->Form_Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->size(), QSize(313, 589));
    EXPECT_EQ(Picture(form.get(), "Image1")->geometry(), QRect(225, 8, 75, 75));
    EXPECT_EQ(form->grab().size(), Device(QSize(313, 589)));

    form.reset();
    form = WideForm1();
    EXPECT_EQ(form->size(), QSize(520, 589));
    EXPECT_EQ(Picture(form.get(), "Image1")->geometry(), QRect(433, 8, 75, 75));
    const QPixmap shot = form->grab();
    EXPECT_EQ(shot.size(), Device(QSize(520, 589)));
    EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), Ratio());

    // One control of every panel and kind, as the design tables give them.
    struct Box {
        const char* name;
        int left, top, width, height;
    };
    for (const Box& box :
         {Box{"Label1", 240, 240, 3375, 615}, Box{"tfBehälter", 240, 1680, 3855, 285},
          Box{"Image5", 240, 4680, 1200, 1200}, Box{"Command6", 1560, 5520, 2895, 375},
          Box{"Command8", 240, 8400, 2055, 375}, Box{"Label2", 2400, 8520, 2175, 255},
          Box{"Image2(3)", 3360, 6480, 4500, 3300}, Box{"Label4(10)", 4920, 3480, 2775, 615},
          Box{"Image8", 4920, 7080, 1095, 1215}}) {
        SCOPED_TRACE(box.name);
        const QWidget* control = FindControl(form.get(), QString::fromUtf8(box.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), TwipsToPixels(box.left, box.top, box.width, box.height));
    }
}

TEST_F(HiDpi, InformationWindowsKeepEveryDesignedBox) {
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    const auto keepsEveryBox = [](QWidget* window, const auto& design) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->size(), QSize(402, 218));
        EXPECT_EQ(window->grab().size(), Device(QSize(402, 218)));
        for (const ControlSpec& row : design) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(FindControl(window, QString::fromUtf8(row.name))->geometry(),
                      TwipsToPixels(row.left, row.top, row.width, row.height));
        }
    };
    keepsEveryBox(form2.get(), Form2::Design());
    keepsEveryBox(form3.get(), Form3::Design());
}

// Point sizes stay points: the logical pixel size is the one of a 96-dpi screen, and the scale
// is left to the renderer, which draws the glyphs at the full device resolution.
TEST_F(HiDpi, FontsKeepTheirPointSizesAndLogicalPixelSizes) {
    auto form = WideForm1();
    struct Font {
        const char* name;
        double points;
        int pixels;
    };
    for (const Font& font : {Font{"Label4(0)", 8.25, 11}, Font{"Label1", 18, 24},
                             Font{"Command1", 8.25, 11}, Font{"Label2", 6.75, 9}}) {
        SCOPED_TRACE(font.name);
        const QWidget* control = FindControl(form.get(), QString::fromUtf8(font.name));
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), font.points);
        EXPECT_EQ(QFontInfo(control->font()).pixelSize(), font.pixels);
    }
}

// ---- Pictures --------------------------------------------------------------------------

TEST_F(HiDpi, LogoIsDrawnFromTheDoubleSizeFileAtItsDesignedLogicalSize) {
    const QImage twice(QStringLiteral(":/pictures/P2@2x.png"));
    ASSERT_EQ(twice.size(), QSize(150, 150));
    // At 2 this is the file itself; at 1.5 the file reduced smoothly to 113 device pixels.
    const QImage expected =
        twice.scaled(Device(QSize(75, 75)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    auto form1 = WideForm1();
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    for (const QWidget* window :
         {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form2.get()),
          static_cast<QWidget*>(form3.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QPixmap logo = Picture(window, "Image1")->pixmap();
        EXPECT_EQ(logo.size(), Device(QSize(75, 75)));
        EXPECT_NEAR(logo.devicePixelRatio(), Ratio(), 0.01);
        EXPECT_EQ(logo.deviceIndependentSize().toSize(), QSize(75, 75));
        EXPECT_EQ(Compare(logo.toImage(), expected).largest, 0);
    }

    // On screen, pixel for pixel: nothing lies over the imprint window's logo.
    const QImage shot = form2->grab().toImage();
    const Difference onScreen = Compare(Region(shot, form2->Image1, QSize(75, 75)), expected);
    EXPECT_EQ(onScreen.pixelsOff, 0) << "largest channel difference " << onScreen.largest;
}

// Every natural-size picture keeps its designed logical size and fills the device pixels
// beneath it one to one.
TEST_F(HiDpi, NaturalSizePicturesKeepTheirLogicalSize) {
    auto form1 = WideForm1();
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    struct Natural {
        const QWidget* window;
        const char* name;
        const char* file;
    };
    for (const Natural& n : {Natural{form1.get(), "Image3", ":/pictures/P3.jpg"},
                             Natural{form1.get(), "Image2(3)", ":/pictures/P3.jpg"},
                             Natural{form2.get(), "Image2", ":/pictures/P3.jpg"},
                             Natural{form2.get(), "Image4", ":/pictures/P8.gif"},
                             Natural{form3.get(), "Image2(0)", ":/pictures/P3.jpg"}}) {
        SCOPED_TRACE(std::string(n.name) + " in " + n.window->objectName().toStdString());
        const QSize logical = QImage(QString::fromUtf8(n.file)).size();
        const QPixmap shown = Picture(n.window, n.name)->pixmap();
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), logical);
        EXPECT_EQ(shown.size(), Device(logical));
    }
}

// Where a double-size file exists the picture is exactly that file at scale 2, and a stretched
// picture whose 1x file has too few pixels for its box takes the larger one.
TEST_F(HiDpi, DoubleSizeFilesAreTakenWhereTheyHelp) {
    auto form1 = WideForm1();
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    struct Use {
        const QWidget* window;
        const char* name;
        const char* file;
        const char* twice;
    };
    for (const Use& use :
         {Use{form1.get(), "Image3", ":/pictures/P3.jpg", ":/pictures/P3@2x.jpg"},
          Use{form2.get(), "Image4", ":/pictures/P8.gif", ":/pictures/P8@2x.png"},
          Use{form3.get(), "Image3", ":/pictures/P4.jpg", ":/pictures/P4@2x.jpg"}}) {
        SCOPED_TRACE(std::string(use.name) + " in " + use.window->objectName().toStdString());
        const QImage twice(QString::fromUtf8(use.twice));
        ASSERT_EQ(twice.size(), QImage(QString::fromUtf8(use.file)).size() * 2);
        const QLabel* picture = Picture(use.window, use.name);
        // A natural-size picture is the file itself only where no further scaling is due.
        if (picture->hasScaledContents() || Ratio() == 2) {
            EXPECT_EQ(picture->pixmap().size(), twice.size());
            EXPECT_EQ(Compare(picture->pixmap().toImage(), twice).largest, 0);
        }
    }
    // The device photo of the calculator window has pixels to spare even at 2: its 1x file stays.
    EXPECT_EQ(Picture(form1.get(), "Image5")->pixmap().size(), QSize(280, 280));
}

// A stretched picture is reduced or enlarged smoothly onto the device pixels of its box, not
// drawn in blocks or with dropped pixels.
TEST_F(HiDpi, StretchedPicturesAreScaledSmoothlyToTheDevicePixels) {
    auto form1 = WideForm1();
    auto form3 = Shown<Form3>();
    const QImage shot1 = form1->grab().toImage();
    const QImage shot3 = form3->grab().toImage();
    struct Stretched {
        const QImage* shot;
        const QLabel* label;
        QSize visible;  // logical: the part no later control paints over
    };
    // Image7 covers the last 4 rows of Image6; Form3's device name lies over its photo from 184.
    for (const Stretched& s :
         {Stretched{&shot1, Picture(form1.get(), "Image5"), QSize(80, 80)},
          Stretched{&shot1, Picture(form1.get(), "Image6"), QSize(72, 80)},
          Stretched{&shot3, Picture(form3.get(), "Image3"), QSize(200, 184)}}) {
        SCOPED_TRACE(s.label->objectName().toStdString());
        const QImage smooth = s.label->pixmap().toImage().scaled(
            Device(s.label->size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QRect visible(QPoint(), Device(s.visible));
        const Difference d = Compare(Region(*s.shot, s.label, s.visible), smooth.copy(visible));
        EXPECT_LE(d.pixelsOff, visible.width() * visible.height() / 100) << "largest " << d.largest;
    }
}

// The desktop program decodes its opening pictures ahead on a helper thread: what the windows
// then show must be exactly what they show reading the files themselves, at 1 and at this
// scale. A stretched picture comes already scaled to its box's device pixels, as its label
// would scale it when painting. The uses include a picture whose @2x file is taken at 2 only
// where its box needs the pixels, and an indexed GIF with a lossless @2x beside it.
TEST_F(HiDpi, PicturesDecodedAheadAreTheOnesReadDirectly) {
    std::vector<PictureUse> uses = Form1::OpeningPictures();
    ASSERT_FALSE(uses.empty());
    uses.push_back({QStringLiteral(":/pictures/P4.jpg"), QSize(200, 232)});
    uses.push_back({QStringLiteral(":/pictures/P8.gif"), QSize()});
    for (const qreal ratio : {qreal(1), Ratio()}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        // What a label draws of a pixmap: a stretched one scaled onto its device pixels.
        const auto shown = [ratio](const QPixmap& pixmap, QSize box) {
            const QSize device = (QSizeF(box) * ratio).toSize();
            return box.isValid() ? pixmap.toImage().scaled(device, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation)
                                 : pixmap.toImage();
        };
        QPixmapCache::clear();
        std::vector<QPixmap> direct;
        for (const PictureUse& use : uses) {
            direct.push_back(PicturePixmap(use.path, ratio, use.stretchedBox));
        }
        QPixmapCache::clear();
        const DecodingAhead ahead = DecodeAhead(uses, ratio);
        for (std::size_t i = 0; i < uses.size(); ++i) {
            const QSize box = uses[i].stretchedBox;
            SCOPED_TRACE(uses[i].path.toStdString());
            const QPixmap read = PicturePixmap(uses[i].path, ratio, box);
            ASSERT_FALSE(read.isNull());
            if (box.isValid()) {
                EXPECT_EQ(read.size(), (QSizeF(box) * ratio).toSize());
            } else {
                EXPECT_EQ(read.size(), direct[i].size());
                EXPECT_EQ(read.devicePixelRatio(), direct[i].devicePixelRatio());
            }
            EXPECT_EQ(shown(read, box), shown(direct[i], box));
        }
    }
    QPixmapCache::clear();
}

TEST_F(HiDpi, WindowIconsOfferDrawnSizesForTheScale) {
    auto form1 = WideForm1();
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    const QImage icon64(QStringLiteral(":/pictures/P1@2x.png"));
    ASSERT_EQ(icon64.size(), QSize(64, 64));
    for (const QWidget* window :
         {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form2.get()),
          static_cast<QWidget*>(form3.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        for (const QSize size :
             {QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)}) {
            EXPECT_TRUE(sizes.contains(size)) << size.width();
        }
        // A 32-pixel title-bar icon at scale 2 is the drawn 64 one, not the 32 one enlarged.
        const QPixmap titleIcon = window->windowIcon().pixmap(QSize(32, 32), 2.0);
        EXPECT_EQ(titleIcon.size(), QSize(64, 64));
        EXPECT_EQ(Compare(titleIcon.toImage(), icon64).largest, 0);
    }
}

// ---- Screenshots -----------------------------------------------------------------------

// The message boxes are the desktop's own, but their text is set by the program.
TEST(HiDpiMessages, AMessageShowsTheDotsOfItsUmlautsWithItsLinesApart) {
    guitest::CheckOverflowMessageInk();
}

TEST_F(HiDpi, WritesScreenshotsAtTheScale) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KOLVARON_SCREENSHOT_DIR)));
    auto form1 = WideForm1();
    auto form2 = Shown<Form2>();
    auto form3 = Shown<Form3>();
    for (auto [window, stem] : {std::pair<QWidget*, const char*>{form1.get(), "form1-wide"},
                                std::pair<QWidget*, const char*>{form2.get(), "form2"},
                                std::pair<QWidget*, const char*>{form3.get(), "form3"}}) {
        const QPixmap shot = window->grab();
        EXPECT_EQ(shot.size(), Device(window->size()));
        EXPECT_TRUE(shot.save(ScreenshotName(stem))) << ScreenshotName(stem).toStdString();
    }
}

}  // namespace
}  // namespace kolvaron
