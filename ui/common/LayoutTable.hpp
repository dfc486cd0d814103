// Layout tables: a window's controls as rows that read like its design tables (name, kind,
// text, box in twips, font, colour, tooltip, picture), and the one builder that turns a row
// into a widget. Brings along the fonts and colours, pictures and program icon the windows use.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <functional>

#include "common/DesignStyle.hpp"
#include "common/Pictures.hpp"
#include "common/ProgramIcon.hpp"

class QWidget;

namespace kolvaron {

inline constexpr int TwipsPerPixel = 15;

// Twips to device-independent pixels: 15 twips a pixel, to the nearest pixel, halves away
// from zero (3369 -> 225, 6501 -> 433).
int TwipsToPixels(int twips);
// A box in twips as pixels. The edges are converted, not the sizes, so that boxes which touch
// in twips still touch in pixels.
QRect TwipsToPixels(int left, int top, int width, int height);

enum class ControlKind { Label, Value, TextBox, Button, Picture, StretchedPicture, Line };

struct ControlSpec {
    const char* name;  // designer name, "Label4(10)" for array members; becomes objectName
    ControlKind kind;
    const char* text;  // caption, or the picture's resource path for pictures; "" for lines
    int left, top, width, height;  // twips; for a line: x1, y1, x2, y2
    double pointSize = 8.25;
    bool bold = false;
    TextColour colour = TextColour::ButtonText;
    const char* tooltip = nullptr;
};

// What each kind becomes:
//   Label            ClickableLabel: plain text, transparent, word-wrapped, top-left, clipped
//   Value            ValueLabel: a result, read as a field (white, sunken, to the right)
//   TextBox          QLineEdit, at most 6 characters
//   Button           QPushButton, bold as designed, never a default button
//   Picture          ClickableLabel showing the picture at its natural size from the top-left
//   StretchedPicture ClickableLabel with the picture scaled to fill the box exactly
// Both picture kinds take the sharpest source for the screen they are on (see PicturePixmap)
// and choose again when the window moves to a screen with another pixel ratio.
//   Line             a one-pixel line in the window-text colour; a horizontal line covers the
//                    pixels from x1 up to, not including, x2 (a vertical one likewise in y)
// A picture whose resource is missing shows nothing.
//
// Builds the control of a row as the last child of parent, so that it paints over the earlier
// ones (raise() afterwards where a window needs another order).
QWidget* BuildControl(QWidget* parent, const ControlSpec& row);

// The box of a built control in twips (pixels times 15), for tests and snapshots.
QRect GeometryInTwips(const QWidget* control);

// A label or picture that reports a left-button click (press and release inside it); its
// caption wraps with the design's line spacing.
class ClickableLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
};

// A label that shows a result: a screen reader hears its caption, the value and its unit
// ("Mischung 12 %"), or the caption alone while it is empty.
class ValueLabel : public ClickableLabel {
  public:
    using ClickableLabel::ClickableLabel;
    void Show(const QString& value);
    void SetReaderWords(QString caption, QString unit);

  private:
    void Name();

    QString caption_;
    QString unit_;
};

// Wires a click handler to a built label or picture. Does nothing for other widgets.
void OnClick(QWidget* control, std::function<void()> handler);

// The child built for a designer name, or nullptr.
QWidget* FindControl(const QWidget* parent, const QString& name);

}  // namespace kolvaron
