// mingw-w64's thread_local variables live in emulated storage that a thread's end frees before
// the destructors registered for them run. QRegularExpression keeps a JIT stack in one, so a
// std::thread that ever matched one frees that stack from freed memory as it ends: a helper
// must match none. Qt matches "*.dll" when it first lists the image plugins, so they are
// listed here, on the GUI thread (from their metadata; a format no plugin claims loads none).
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "HelperThreads.hpp"

namespace kolvaron {

void PrepareImageReadingOnHelperThreads() {
    QBuffer nothing;
    QImageReader lister(&nothing, QByteArrayLiteral("png"));
    lister.setAutoDetectImageFormat(false);
    lister.canRead();
}

}  // namespace kolvaron
