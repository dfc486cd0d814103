// The design font on Linux and other POSIX desktops: the Tahoma shipped by fonts-wine,
// registered by hand, and fontconfig warmed up while the application is made.
#include <dlfcn.h>

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <thread>

#include "Fonts.hpp"

namespace kolvaron {

// fontconfig reads its configuration and the caches of every font directory the first time
// any text is laid out: about as long as connecting to the display takes. Both are done at
// once, fontconfig on a helper thread while the application is made. The library is already
// loaded (Qt's font database uses it), so it is looked up rather than linked a second time;
// where it is not (macOS), there is nothing to warm up.
std::thread WarmUpFontSystem() {
    return std::thread([] {
        using Init = int (*)();
        if (auto* init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) {
            init();
        }
    });
}

void ChooseFontEngine() {
    // fontconfig and FreeType already lay text out as designed.
}

void RegisterDesignFonts() {
    static bool registered = false;
    if (registered) {
        return;  // registering twice would only add duplicate font ids
    }
    registered = true;
    // Only the regular face: Wine's bold file has Tahoma Bold's widths but hairline strokes, so
    // bold captions would look regular. Qt emboldens the regular outlines instead, which reads
    // as bold at every size.
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path)) {
        NoteTahomaRegistered(QFontDatabase::addApplicationFont(path));
    }
}

}  // namespace kolvaron
