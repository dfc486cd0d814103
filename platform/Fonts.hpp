// The windows' design font, Tahoma, taken from Wine's copy when the machine has it (it lies
// outside fontconfig's search path, so Qt would not find it by itself) and from the system on
// Windows. The first three functions are the platform's own (FontsPosix.cpp, FontsWindows.cpp).
#pragma once

#include <thread>

class QFont;

namespace kolvaron {

// Starts what the platform's font system does the first time text is laid out (fontconfig
// reading its configuration and caches) on a helper thread, to be joined before the fonts are
// registered. Without fontconfig the thread does nothing.
std::thread WarmUpFontSystem();

// Picks the font engine that lays the windows' text out as designed; call before the
// application object is made.
void ChooseFontEngine();

// Registers Tahoma Regular and Bold with the application; silently does nothing for files that
// are absent, and the windows then fall back to a close sans font. Needs a QGuiApplication.
void RegisterDesignFonts();

// The distance between wrapped lines as Windows sets this font: the font's own Windows line
// metrics (usWinAscent + usWinDescent of its OS/2 table) at its pixel size, in whole pixels.
// Qt on Linux takes the tighter typographic metrics, and Tahoma's lines would touch there.
// Falls back to Qt's line spacing for a font without those tables.
int DesignLineSpacing(const QFont& font);

// Whether the family "Tahoma" is available to the application now. Known without listing the
// font database's families when the program registered the file itself.
bool HaveTahoma();

// For the platform files: the Tahoma file was registered and gives the family "Tahoma".
void NoteTahomaRegistered(int fontId);

}  // namespace kolvaron
