// The control classes the design tables build: a label or picture that can be clicked, a
// value label a screen reader reads with its caption and unit, a line, and a picture that
// takes its source for the screen it is on. Also what a window does with them before a layout
// shows controls that have waited outside it.
#pragma once

#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace kolvaron {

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

// Painted rather than a QFrame line: a QFrame's shadow styles draw two-tone or 2-pixel lines.
class LineControl : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A picture that remembers its resource: a window dragged from a laptop panel to an ordinary
// monitor (or back) changes its pixel ratio, and the picture then takes its source anew.
// A picture outside its window's current area (the calculator's evaluation photos while the
// window is compact) is not decoded until it comes into view, is painted or is asked for.
class PictureControl : public ClickableLabel {
  public:
    PictureControl(QWidget* parent, QString path, bool stretched);

    void ChoosePixmapIfInView();
    void ChoosePixmap();

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The last word: whatever changed the ratio without telling this widget, the picture is
    // never painted from a source chosen for another ratio.
    void paintEvent(QPaintEvent* event) override;

  private:
    QString path_;
    bool stretched_;
    qreal ratio_ = 0;
    QSize box_;
};

// Wires a click handler to a built label or picture. Does nothing for other widgets.
void OnClick(QWidget* control, std::function<void()> handler);

// Takes a picture control's source now if it lies in its window's area; other controls are
// left alone.
void ChoosePictureIfInView(QWidget* control);

// A built picture that lies outside its window's area is decoded only when it comes into view
// or is painted (a screenshot paints it too). This makes every picture of a window take its
// source now, for a layout that is about to show them.
void LoadPictures(const QWidget* window);

// Paints every built control that lies outside its window's area once, off-screen: its picture
// is decoded and scaled to its box, and its texts are shaped and their glyphs rendered, so that
// a layout which brings it into view later only has to paint it from what is ready. Meant for
// idle time after the window's first paint; the window itself is not touched.
void PrepareOutOfView(QWidget* window);

}  // namespace kolvaron
