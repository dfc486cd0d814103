// The screen settings the desktop program checks around the start of Qt: the per-screen scale
// factors and the font resolution, which Qt takes at face value (1e9 gave no window, 0.01 a
// window of 3x6 pixels, 20 one of 32767 pixels and gigabytes of memory), and a display with
// too few colours, on which Qt's drawing fails and the program crashed.
#pragma once

#include <string>

namespace kolvaron {

// QT_FONT_DPI values that still give the calculator's text a usable size (a scale from 0.5 to
// 4, as for QT_SCALE_FACTOR, of the 96 dpi the windows are designed at).
inline constexpr int MinFontDpi = 48;
inline constexpr int MaxFontDpi = 384;

// Removes QT_SCREEN_SCALE_FACTORS unless every factor in it ("1.5", or "NAME=1.5;NAME=2") is a
// finite number within [MinScaleFactor, MaxScaleFactor], and QT_FONT_DPI unless it is a whole
// number within [MinFontDpi, MaxFontDpi], both read as Qt reads them. Call before the
// application is made. Returns the German warnings for the user, one line for each variable
// removed, or an empty string.
std::string DropUnusableScreenSettings();

// Qt multiplies QT_SCALE_FACTOR with the per-screen factor (QT_SCREEN_SCALE_FACTORS, or where
// that is unset the one from QT_FONT_DPI): 4 and 4 gave a 5008 x 9424 window of half a
// gigabyte. Where the product exceeds MaxScaleFactor, lowers QT_SCALE_FACTOR so that it is
// MaxScaleFactor; returns the German warning, or an empty string. Call after the two checks
// of the single settings, before the application is made.
std::string CapCombinedScale();

// With the application made: the German message, with the advice what to do, for a screen the
// program cannot draw on (fewer than 15 bits per pixel), or an empty string.
std::string UnusableScreenMessage();

}  // namespace kolvaron
