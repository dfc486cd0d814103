// Whether a message box shows the whole of its text: the dots of the "Ü" it begins with are
// inked inside the label and its lines do not touch, at whatever scale the test runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <cmath>
#include <memory>
#include <vector>

#include "ModalGuard.hpp"
#include "QtDesktopServices.hpp"

namespace kolvaron::guitest {

// The overflow warning, whose first letter is the one that was cut.
inline const QString OverflowMessage = QStringLiteral(
    "Überlaufgefahr! Das Behältervolumen ist für Ihre gewünschte Nachfüllmenge zu gering! "
    "Bitte prüfen Sie Ihre Eingaben!");

// Rows of the image, top to bottom, that hold a pixel much darker than the label's background
// within columns [left, right).
inline std::vector<bool> InkedRows(const QImage& image, int left, int right) {
    const int background = qGray(image.pixel(image.width() - 1, 0));
    std::vector<bool> rows(image.height(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < right && x < image.width(); ++x) {
            if (background - qGray(image.pixel(x, y)) > 60) {
                rows[y] = true;
                break;
            }
        }
    }
    return rows;
}

// The lengths of the runs of inked rows, top to bottom.
inline std::vector<int> Runs(const std::vector<bool>& rows) {
    std::vector<int> runs;
    bool inRun = false;
    for (bool inked : rows) {
        if (inked && !inRun) {
            runs.push_back(0);
        }
        if (inked) {
            ++runs.back();
        }
        inRun = inked;
    }
    return runs;
}

// Checks the open box: in the columns of the leading "Ü", ink that starts below the label's top
// edge, a run of dots, a gap, then the letter's body; and the lines apart.
inline void ExpectWholeUmlautAndLinesApart(QMessageBox* box) {
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QImage image = label->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const int left = static_cast<int>(std::floor(label->contentsRect().left() * scale));
    const qreal advance = QFontMetricsF(label->font()).horizontalAdvance(QStringLiteral("Ü"));
    const int right = left + static_cast<int>(std::ceil(advance * scale));
    const std::vector<bool> rows = InkedRows(image, left, right);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.front()) << "the top of the \"Ü\" touches the label's edge: cut off";
    const std::vector<int> runs = Runs(rows);
    ASSERT_GE(runs.size(), 2U) << "no dots above the \"U\"";
    // Cut off, the dots leave at most a faint trace, and the first run is the letter's body.
    EXPECT_LE(runs[0], static_cast<int>(3 * scale))
        << "no dots: the first ink is " << runs[0] << " rows tall";
    EXPECT_GE(runs[1], static_cast<int>(6 * scale)) << "the second run is no letter body";
    // The message wraps onto two lines here; a blank row must part them (10 px apart, the
    // descenders of one touched the dots and ascenders of the next).
    EXPECT_GE(Runs(InkedRows(image, 0, image.width())).size(), 2U) << "the lines touch";
}

// Shows the overflow warning through the real services in the design font and checks it.
inline void CheckOverflowMessageInk() {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setHintingPreference(QFont::PreferVerticalHinting);
    if (QFontInfo(tahoma).family() != QStringLiteral("Tahoma")) {
        GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
    }
    const QFont saved = QApplication::font();
    QApplication::setFont(tahoma);
    bool checked = false;
    {
        QtDesktopServices services(QStringLiteral("https://www.kolvaron.example"));
        ModalWatcher watch([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr) {
                checked = true;
                ExpectWholeUmlautAndLinesApart(box);
                box->button(QMessageBox::Ok)->click();
            }
        });
        services.ShowMessage(WindowId::Form1, OverflowMessage);
    }
    QApplication::setFont(saved);
    EXPECT_TRUE(checked);
}

}  // namespace kolvaron::guitest
