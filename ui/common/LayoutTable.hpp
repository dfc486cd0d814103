// Layout tables: a window's controls as data that reads like its design tables (name, kind,
// text, box in twips, font, colour, tooltip, picture), and the one builder that turns a table
// into widgets. Behaviour is wired in code by each window; geometry and captions live here.
#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;
class QFont;
class QPalette;

namespace kolvaron {

inline constexpr int TwipsPerPixel = 15;

// Twips to device-independent pixels: 15 twips a pixel, to the nearest pixel, halves away
// from zero (3369 -> 225, 6501 -> 433).
int TwipsToPixels(int twips);
// A box in twips as pixels. The edges are converted, not the sizes, so that boxes which touch
// in twips still touch in pixels.
QRect TwipsToPixels(int left, int top, int width, int height);

enum class ControlKind { Label, Value, TextBox, Button, Picture, StretchedPicture, Line };

// Text colour of a control as designed.
enum class TextColour { ButtonText, WindowText, Orange, HighlightedText };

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

// A picture resource as it should be handed to a label on a screen with the given device pixel
// ratio. A picture may come with a twice-as-large variant beside it ("P2.jpg" and "P2@2x.png");
// the 1x file alone decides the logical size, so the windows keep their designed proportions.
//   natural size  the logical size stays the 1x file's pixel size; above ratio 1 the @2x file is
//                 taken where there is one, and whatever source is taken is scaled smoothly to
//                 the exact device size (a ratio-2 logo is the 150 x 150 file as it is, ratio 2)
//   stretched     box is the logical box it fills; the smallest source that has at least the
//                 box's device pixels, else the largest, left for the label's smooth scaling
// A missing resource gives a null pixmap. Results are shared through QPixmapCache, so a picture
// used by several controls is decoded once.
QPixmap PicturePixmap(const QString& path, qreal devicePixelRatio, QSize stretchedBox = {});

// A built picture that lies outside its window's area is decoded only when it comes into view
// or is painted (a screenshot paints it too). This makes every picture of a window take its
// source now, for a layout that is about to show them.
void LoadPictures(const QWidget* window);

// Paints every built control that lies outside its window's area once, off-screen: its picture
// is decoded and scaled to its box, and its texts are shaped and their glyphs rendered, so that
// a layout which brings it into view later only has to paint it from what is ready. Meant for
// idle time after the window's first paint; the window itself is not touched.
void PrepareOutOfView(QWidget* window);

// The program icon in every size the resources hold (32, 48, 64, 128, 256), so that title bars
// and task bars at any scale pick a drawn size rather than a blown-up 32. A size is decoded when
// it is asked for, not when the icon is made.
QIcon ProgramIcon();

// Tahoma at a designed point size (8.25 pt is 11 px at 96 dpi). Registers the Tahoma files on
// first use; without them the platform's fallback for the family is taken.
QFont DesignFont(double pointSize, bool bold);

// The designed colour against a palette (button text, window text, highlighted text, or the
// orange of a web address: red 255, green 128, blue 0).
QColor DesignColour(TextColour colour, const QPalette& palette);

// Sets the text colour of a label (the colour its text is drawn with).
void SetTextColour(QWidget* label, const QColor& colour);
QColor TextColourOf(const QWidget* label);

// The box of a built control in twips (pixels times 15), for tests and snapshots.
QRect GeometryInTwips(const QWidget* control);

// A label or picture that reports a left-button click (press and release inside it).
class ClickableLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
