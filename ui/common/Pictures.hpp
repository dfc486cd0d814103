// Pictures on the windows and screens of any pixel ratio: a picture control built from its
// resource, the source it is drawn from for a ratio, and decoding pictures ahead of a layout
// that shows them.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace kolvaron {

// A label showing the picture at path, at its natural size from the top-left or stretched to
// its box. It takes the sharpest source for the screen it is on and chooses again when the
// window moves to a screen with another pixel ratio.
QLabel* MakePicture(QWidget* parent, const QString& path, bool stretched);
// Takes a picture control's source now if it lies in its window's area; other controls are
// left alone.
void ChoosePictureIfInView(QWidget* control);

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

}  // namespace kolvaron
