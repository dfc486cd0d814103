// Every caption of the three windows is whole: a one-line caption fits its box's width, and the
// lines of a wrapped one, set the design's line spacing apart, fit its box's height. Wrapped
// lines are Tahoma's Windows line spacing apart, 13 px at 8.25 pt, on every platform.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "ControlProbes.hpp"
#include "Fonts.hpp"
#include "Form1/Form1.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "RecordingDesktopServices.hpp"
#include "common/Controls.hpp"
#include "common/WrappedCaption.hpp"

namespace kolvaron {
namespace {

bool TahomaResolves() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return QFontInfo(font).family() == QStringLiteral("Tahoma");
}

TEST(Captions, TahomaLinesAreSetThirteenPixelsApart) {
    if (!TahomaResolves()) {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
    EXPECT_EQ(DesignLineSpacing(font), 13);
    font.setBold(true);
    EXPECT_EQ(DesignLineSpacing(font), 13);
    // Three lines in the 615 twips (41 px) the design gives such a caption.
    const QString text = QStringLiteral("eins zwei drei");
    const int oneWord = QFontMetrics(font).horizontalAdvance(QStringLiteral("zwei")) + 2;
    const int height = WrappedCaptionHeight(text, font, oneWord);
    EXPECT_GE(height, 2 * 13 + QFontMetrics(font).ascent());
    EXPECT_LE(height, 41);
}

TEST(Captions, WrappedLinesArePaintedAtTheDesignSpacing) {
    if (!TahomaResolves()) {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    ClickableLabel label;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    label.setFont(font);
    label.setWordWrap(true);
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setText(QStringLiteral("Hx Hx"));
    label.resize(QFontMetrics(font).horizontalAdvance(QStringLiteral("Hx")) + 4, 41);
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    // The first ink row of each line: the tops of the two H's.
    std::vector<int> tops;
    bool inkAbove = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x) {
            ink = ink || qGray(image.pixel(x, y)) < 128;
        }
        if (ink && !inkAbove) {
            tops.push_back(y);
        }
        inkAbove = ink;
    }
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[1] - tops[0], 13);
}

struct Built {
    RecordingDesktopServices services;
    std::vector<std::unique_ptr<QWidget>> windows;
    Built() {
        windows.emplace_back(new Form1(services, NumberFormat::German()));
        windows.emplace_back(new Form2(services));
        windows.emplace_back(new Form3(services));
    }
};

TEST(Captions, EveryCaptionIsWholeInItsBox) {
    if (!TahomaResolves()) {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    Built built;
    int checked = 0;
    for (const auto& window : built.windows) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->textFormat() != Qt::PlainText) {
                continue;
            }
            const QString where =
                window->objectName() + "." + label->objectName() + " \"" + label->text() + "\"";
            const QRect box = label->contentsRect();
            const int height = WrappedCaptionHeight(label->text(), label->font(), box.width());
            EXPECT_LE(height, box.height())
                << where.toStdString() << " needs " << height << " px, its box is " << box.height();
            // No word reaches past the box (it would be cut rather than wrapped).
            for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QRect ink = QFontMetrics(label->font()).tightBoundingRect(word);
                EXPECT_LE(ink.right(), box.width())  // an anti-aliased edge may touch it
                    << where.toStdString() << ": \"" << word.toStdString() << "\"";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace kolvaron
