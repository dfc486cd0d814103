// A palette in which every text role has a colour of its own, for tests of designed text
// colours: in the desktop's usual palettes window text and button text are both black, so a
// caption given the wrong one of the two would look right.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace kolvaron::guitest {

// Sets the distinct palette for the application while it lives; windows made meanwhile take it.
class DistinctPalette {
  public:
    static constexpr QRgb WindowText = 0x203040;
    static constexpr QRgb ButtonText = 0x604020;
    static constexpr QRgb HighlightedText = 0x10a0c0;

    DistinctPalette() : saved_(QApplication::palette()) {
        QPalette palette = saved_;
        palette.setColor(QPalette::WindowText, QColor(WindowText));
        palette.setColor(QPalette::ButtonText, QColor(ButtonText));
        palette.setColor(QPalette::HighlightedText, QColor(HighlightedText));
        palette.setColor(QPalette::Text, QColor(0x406080));
        QApplication::setPalette(palette);
    }
    ~DistinctPalette() { QApplication::setPalette(saved_); }
    DistinctPalette(const DistinctPalette&) = delete;
    DistinctPalette& operator=(const DistinctPalette&) = delete;

  private:
    QPalette saved_;
};

}  // namespace kolvaron::guitest
