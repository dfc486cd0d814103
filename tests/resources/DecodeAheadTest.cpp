// The opening window's pictures decoded ahead as a freshly started program does it: before
// anything on the GUI thread has read an image. A program of its own, so that no earlier test
// has read a picture (and so had the image plugins found) first.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QPixmapCache>
#include <vector>

#include "Form1/Form1.hpp"
#include "common/Pictures.hpp"

namespace kolvaron {
namespace {

// The helper thread must end cleanly as well as deliver: under Wine this program runs with the
// heap checked, where a thread that uses freed memory as it ends crashes at once rather than
// now and then.
TEST(DecodeAhead, FirstPicturesOfTheProgramArriveAndTheHelperEndsCleanly) {
    const std::vector<PictureUse> uses = Form1::OpeningPictures();
    ASSERT_FALSE(uses.empty());
    std::vector<QPixmap> taken;
    {
        const DecodingAhead ahead = DecodeAhead(uses, 1);
        for (const PictureUse& use : uses) {
            taken.push_back(PicturePixmap(use.path, 1, use.stretchedBox));
        }
    }
    QPixmapCache::clear();
    for (std::size_t i = 0; i < uses.size(); ++i) {
        SCOPED_TRACE(uses[i].path.toStdString());
        ASSERT_FALSE(taken[i].isNull());
        // A stretched picture comes already scaled to its box; the HiDpi tests compare those
        // with what a label scales itself.
        if (!uses[i].stretchedBox.isValid()) {
            EXPECT_EQ(taken[i].toImage(), QPixmap(uses[i].path).toImage());
        }
    }
}

}  // namespace
}  // namespace kolvaron
