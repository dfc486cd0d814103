// Window life cycle: WA_DeleteOnClose plus a guarded pointer, so a window closed by any path
// (unload, its own close button, the frame) is gone and the next open shows the design state.
#include "WindowRegistry.hpp"

#include <utility>

namespace kolvaron {

WindowRegistry::~WindowRegistry() {
    // Windows outliving their registry would keep calling services that no longer exist.
    for (auto& slot : slots_) {
        if (slot.live) {
            delete slot.live.data();
        }
    }
}

void WindowRegistry::setFactory(WindowId id, Factory factory) {
    slots_[index(id)].factory = std::move(factory);
}

void WindowRegistry::setCreatedHook(CreatedHook hook) { created_ = std::move(hook); }

QWidget* WindowRegistry::window(WindowId id) const {
    const Slot& slot = slots_[index(id)];
    if (slot.live && slot.live->isVisible()) {
        return slot.live.data();
    }
    return nullptr;
}

QWidget* WindowRegistry::open(WindowId id) {
    Slot& slot = slots_[index(id)];
    if (slot.creating) {
        return nullptr;
    }
    QWidget* w = window(id);
    if (w == nullptr) {
        if (slot.live) {
            // Closed (or hidden) but not yet deleted: never show that old copy again.
            slot.live->deleteLater();
            slot.live.clear();
        }
        if (!slot.factory) {
            return nullptr;
        }
        slot.creating = true;
        w = slot.factory();
        slot.creating = false;
        if (w == nullptr) {
            return nullptr;
        }
        if (w->parentWidget() != nullptr) {
            // A window with a parent would have an owner: always on top of it and closed with it.
            w->setParent(nullptr, w->windowFlags() | Qt::Window);
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        slot.live = w;
        if (created_) {
            created_(id, w);
        }
        if (!slot.live) {
            return nullptr;  // the hook or the factory's own code discarded it again
        }
    }
    w->show();
    if (w->isMinimized()) {
        w->showNormal();
    }
    w->raise();
    w->activateWindow();
    return w;
}

void WindowRegistry::unload(WindowId id) {
    Slot& slot = slots_[index(id)];
    QPointer<QWidget> w = slot.live;
    slot.live.clear();
    if (!w) {
        return;
    }
    w->close();
    if (w) {
        // Deleted later, not now: unload is often called from a handler of that very window.
        w->hide();
        w->deleteLater();
    }
}

void WindowRegistry::unloadAll() {
    unload(WindowId::Form3);
    unload(WindowId::Form2);
    unload(WindowId::Form1);
}

}  // namespace kolvaron
