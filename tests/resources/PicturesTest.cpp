// Checks the pictures the windows load from :/pictures/: file format, pixel size, the 24-bit
// icon, the transparent white of the imprint heading, and the properties the windows rely on
// (a seamless light tile, a dark enough floor under the device name).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct PictureCase {
    const char* path;
    const char* format;
    int width;
    int height;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.path; }

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, LoadsWithDesignedFormatAndSize) {
    const PictureCase& c = GetParam();
    QImageReader reader(QString::fromUtf8(c.path));
    EXPECT_EQ(reader.format().toStdString(), c.format);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTest,
    testing::Values(PictureCase{":/pictures/P1.ico", "ico", 32, 32},
                    PictureCase{":/pictures/P1@2x.png", "png", 64, 64},
                    PictureCase{":/pictures/P2.jpg", "jpeg", 75, 75},
                    PictureCase{":/pictures/P2@2x.png", "png", 150, 150},
                    PictureCase{":/pictures/P3.jpg", "jpeg", 300, 220},
                    PictureCase{":/pictures/P4.jpg", "jpeg", 280, 280},
                    PictureCase{":/pictures/P5.jpg", "jpeg", 280, 300},
                    PictureCase{":/pictures/P6.jpg", "jpeg", 280, 300},
                    PictureCase{":/pictures/P7.jpg", "jpeg", 280, 299},
                    PictureCase{":/pictures/P8.gif", "gif", 294, 50},
                    PictureCase{KOLVARON_ICON_DIR "/kolvaron-32.png", "png", 32, 32},
                    PictureCase{KOLVARON_ICON_DIR "/kolvaron-48.png", "png", 48, 48},
                    PictureCase{KOLVARON_ICON_DIR "/kolvaron-128.png", "png", 128, 128},
                    PictureCase{KOLVARON_ICON_DIR "/kolvaron-256.png", "png", 256, 256}));

QByteArray readAll(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int u16(const QByteArray& d, int at) { return std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8; }

// Pictures drawn at two sizes are one picture: the double size, scaled down, is the normal
// one, colour for colour. A thin line smeared into its surroundings (the logo's orange line
// was a brown band in the 1x JPEG, whose colour had half the resolution) shows as a few per
// cent of pixels that differ strongly.
struct PairCase {
    const char* normal;
    const char* doubled;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.normal; }

class DoubleSizeTest : public testing::TestWithParam<PairCase> {};

TEST_P(DoubleSizeTest, ScaledDownIsTheNormalSize) {
    const QImage normal = QImage(QString::fromUtf8(GetParam().normal))
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage doubled = QImage(QString::fromUtf8(GetParam().doubled))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(normal.isNull());
    ASSERT_EQ(doubled.size(), normal.size() * 2);
    const QImage scaled =
        doubled.scaled(normal.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long long sum = 0;
    int strong = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            const QRgb a = normal.pixel(x, y);
            const QRgb b = scaled.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            sum += most;
            strong += most > 48 ? 1 : 0;
        }
    }
    const int pixels = normal.width() * normal.height();
    EXPECT_LT(double(sum) / pixels, 6.0) << "mean of the largest channel difference";
    EXPECT_LT(strong, pixels / 200) << strong << " of " << pixels << " pixels differ by > 48";
}

INSTANTIATE_TEST_SUITE_P(Pictures, DoubleSizeTest,
                         testing::Values(PairCase{":/pictures/P2.jpg", ":/pictures/P2@2x.png"},
                                         PairCase{":/pictures/P3.jpg", ":/pictures/P3@2x.jpg"},
                                         PairCase{":/pictures/P4.jpg", ":/pictures/P4@2x.jpg"}));

TEST(ProgramIcon, IsOneImageOf32PixelsWith24BitsPerPixel) {
    const QByteArray ico = readAll(":/pictures/P1.ico");
    ASSERT_GE(ico.size(), 22 + 40);
    EXPECT_EQ(u16(ico, 2), 1) << "type: icon";
    EXPECT_EQ(u16(ico, 4), 1) << "one image";
    EXPECT_EQ(std::uint8_t(ico[6]), 32);
    EXPECT_EQ(std::uint8_t(ico[7]), 32);
    EXPECT_EQ(u16(ico, 12), 24) << "directory entry bit count";
    const int offset = u16(ico, 18);
    ASSERT_GE(ico.size(), offset + 40);
    EXPECT_EQ(u16(ico, offset + 14), 24) << "bitmap bit count";
}

TEST(ImprintHeading, WhiteIsTheTransparentColour) {
    const QByteArray gif = readAll(":/pictures/P8.gif");
    ASSERT_GE(gif.size(), 13);
    const int flags = std::uint8_t(gif[10]);
    ASSERT_TRUE(flags & 0x80) << "global colour table";
    const int colours = 1 << ((flags & 7) + 1);
    const int palette = 13;
    const int control = gif.indexOf(QByteArray("\x21\xf9\x04", 3), palette + 3 * colours);
    ASSERT_GE(control, 0) << "graphic control extension";
    ASSERT_TRUE(std::uint8_t(gif[control + 3]) & 1) << "transparency flag";
    const int index = std::uint8_t(gif[control + 6]);
    ASSERT_LT(index, colours);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::uint8_t(gif[palette + 3 * index + k]), 255) << "channel " << k;

    // the corner is background, the lettering is grey and opaque
    const QImage image(QStringLiteral(":/pictures/P8.gif"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    int opaqueGrey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) == 255 && qRed(c) < 160 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
                ++opaqueGrey;
        }
    EXPECT_GT(opaqueGrey, 500);
}

double luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Mean step between column a and column b (rows likewise when vertical).
double meanStep(const QImage& img, int a, int b, bool vertical) {
    const int n = vertical ? img.width() : img.height();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const QRgb p = vertical ? img.pixel(i, a) : img.pixel(a, i);
        const QRgb q = vertical ? img.pixel(i, b) : img.pixel(b, i);
        sum += std::abs(luminance(p) - luminance(q));
    }
    return sum / n;
}

TEST(BackgroundTile, IsLightAndMeetsItselfWithoutSeams) {
    const QImage tile(QStringLiteral(":/pictures/P3.jpg"));
    ASSERT_FALSE(tile.isNull());
    double sum = 0, darkest = 255;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            const double l = luminance(tile.pixel(x, y));
            sum += l;
            darkest = std::min(darkest, l);
        }
    EXPECT_GT(sum / (tile.width() * tile.height()), 225.0) << "very light grey";
    EXPECT_GT(darkest, 160.0) << "no mark dark enough to fight black 8 pt text";

    // the step across the wrap-around edge is no larger than an ordinary step inside the tile
    const int w = tile.width(), h = tile.height();
    double across = 0, down = 0;
    for (int x = 0; x + 1 < w; ++x) across += meanStep(tile, x, x + 1, false) / (w - 1);
    for (int y = 0; y + 1 < h; ++y) down += meanStep(tile, y, y + 1, true) / (h - 1);
    EXPECT_LT(meanStep(tile, w - 1, 0, false), 2.0 * across);
    EXPECT_LT(meanStep(tile, h - 1, 0, true), 2.0 * down);
}

TEST(DevicePhoto, IsDarkWhereTheWhiteDeviceNameStands) {
    // the device window stretches the photo to 200 x 232 px and writes "Tavelo 3" at
    // (8, 184) to (113, 217); in the photo's own pixels that is about this box
    const QImage photo(QStringLiteral(":/pictures/P4.jpg"));
    ASSERT_FALSE(photo.isNull());
    double sum = 0, brightest = 0;
    int n = 0;
    for (int y = 222; y < 262; ++y)
        for (int x = 10; x < 160; ++x) {
            const double l = luminance(photo.pixel(x, y));
            sum += l, brightest = std::max(brightest, l), ++n;
        }
    EXPECT_LT(sum / n, 90.0);
    EXPECT_LT(brightest, 170.0);
}

}  // namespace

int main(int argc, char** argv) {
    // QImage needs no application object, but keep Qt away from any display all the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
