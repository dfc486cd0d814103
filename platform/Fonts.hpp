// The windows' design font, Tahoma, taken from Wine's copy when the machine has it (it lies
// outside fontconfig's search path, so Qt would not find it by itself).
#pragma once

namespace kolvaron {

// Registers Tahoma Regular and Bold with the application; silently does nothing for files that
// are absent, and the windows then fall back to a close sans font. Needs a QGuiApplication.
void RegisterDesignFonts();

// Whether the family "Tahoma" is available to the application now.
bool HaveTahoma();

}  // namespace kolvaron
