// The text of a message box set with its font's line metrics as Windows sets them: the first
// baseline the font's Windows ascent below the top, and the lines the font's Windows line
// spacing apart (13 px for Tahoma 8.25 pt). Qt on Linux takes Tahoma's tighter typographic
// metrics, which put the dots of a capital "Ü" above the label's top edge, where they were cut
// off ("Uberlaufgefahr!"), and the lines of a wrapped message 10 px apart, touching.
#pragma once

class QFont;
class QMessageBox;

namespace kolvaron {

// Draws the box's message text with the Windows line metrics, and makes the box as tall as the
// text then needs. Call before the box is shown; the text itself (and what the accessibility
// bus reads of it) stays the box's own.
void SetWindowsLineMetrics(QMessageBox* box);

// The distance from a line's top to its baseline as Windows sets this font: usWinAscent of its
// OS/2 table at its pixel size, in whole pixels; Qt's ascent for a font without that table.
int WindowsAscent(const QFont& font);

}  // namespace kolvaron
