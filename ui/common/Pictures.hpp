// Pictures on screens of any pixel ratio: which source a picture is drawn from for a box and a
// device pixel ratio, loaded and shared through the pixmap cache, and decoded ahead on a helper
// thread for the pictures a window shows when it opens.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QThread;

namespace kolvaron {

// A picture as a control shows it: at its natural size, or stretched to a box (logical pixels).
struct PictureUse {
    QString path;
    QSize stretchedBox;  // empty for natural size
};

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

// Decodes the files PicturePixmap will read for these uses at this ratio on a helper thread, in
// the pixel format a pixmap keeps them in, so that the window's first frame neither decodes nor
// loads an image plugin; PicturePixmap then waits for them rather than reading them itself. A
// stretched picture comes scaled to its box's device pixels, as its label would scale it.
// Call once, on the GUI thread, after the application object is made and before the window is
// built. The thread ends when it has decoded them; the returned object joins it.
class DecodingAhead {
  public:
    explicit DecodingAhead(std::unique_ptr<QThread> thread);
    DecodingAhead(DecodingAhead&&) noexcept;
    DecodingAhead& operator=(DecodingAhead&&) = delete;
    ~DecodingAhead();

  private:
    std::unique_ptr<QThread> thread_;
};
[[nodiscard]] DecodingAhead DecodeAhead(const std::vector<PictureUse>& uses,
                                        qreal devicePixelRatio);

}  // namespace kolvaron
