// Keeps a window that has just grown on the screen. Some window managers (openbox, mutter) move
// a window that grows past the screen's edge back by themselves; xfwm4 does not, and the
// widened calculator's evaluation values, logo and close button ended up beyond the right edge.
#pragma once

class QWidget;

namespace kolvaron {

// Moves the top-level window left (or up) only as far as needed for its frame to lie inside its
// screen's available geometry (the screen less panels and docks); a window that fits stays
// where it is. Where the window system places windows itself (Wayland), nothing happens.
void KeepInsideAvailableGeometry(QWidget* window);

}  // namespace kolvaron
