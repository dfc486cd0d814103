// Moving a grown window back inside its screen's available geometry.
#include "WindowPlacement.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kolvaron {

void KeepInsideAvailableGeometry(QWidget* window) {
    if (window == nullptr || !window->isWindow() || !window->isVisible() ||
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The frame as it is about to be: the new interior size with the frame's present margins.
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const int width = frame.width() - inside.width() + window->width();
    const int height = frame.height() - inside.height() + window->height();
    int left = frame.left();
    int top = frame.top();
    if (left + width > available.left() + available.width()) {
        left = std::max(available.left(), available.left() + available.width() - width);
    }
    if (top + height > available.top() + available.height()) {
        top = std::max(available.top(), available.top() + available.height() - height);
    }
    if (left != frame.left() || top != frame.top()) {
        window->move(left, top);  // a top-level's position is its frame's
    }
}

}  // namespace kolvaron
