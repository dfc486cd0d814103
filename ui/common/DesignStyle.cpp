// The designed fonts and text colours: Tahoma at its point sizes, or a condensed sans of like
// widths where there is no Tahoma, and the colours named by the design against a palette.
#include "common/DesignStyle.hpp"

#include <QPalette>
#include <QWidget>

#include "Fonts.hpp"

namespace kolvaron {

QFont DesignFont(double pointSize, bool bold) {
    RegisterDesignFonts();
    static const bool tahoma = HaveTahoma();
    QFont font(QStringLiteral("Tahoma"));
    if (!tahoma) {
        // DejaVu Sans, the usual fallback, runs so much wider than Tahoma that captions are cut
        // off in their designed boxes; its condensed face is close to Tahoma's widths.
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStretch(QFont::Condensed);
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    // Glyphs snapped to the pixel grid vertically only, so each keeps its designed advance and
    // captions measure the same everywhere. It is what fontconfig gives on Linux; Qt's FreeType
    // engine on Windows would hint fully and round every advance up to whole pixels.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QColor DesignColour(TextColour colour, const QPalette& palette) {
    switch (colour) {
        case TextColour::ButtonText:
            return palette.color(QPalette::ButtonText);
        case TextColour::WindowText:
            return palette.color(QPalette::WindowText);
        case TextColour::Orange:
            return QColor(255, 128, 0);
        case TextColour::HighlightedText:
            return palette.color(QPalette::HighlightedText);
    }
    return palette.color(QPalette::ButtonText);
}

void SetTextColour(QWidget* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor TextColourOf(const QWidget* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace kolvaron
