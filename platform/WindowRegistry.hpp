// Which of the three windows is open, and how each is created: one live copy per window at
// most, created in its design state on open and discarded on unload. Shared by the Qt desktop
// services and the recording fake, so tests see the same window life cycle as the program.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "DesktopServices.hpp"

namespace kolvaron {

class WindowRegistry {
  public:
    using Factory = std::function<QWidget*()>;
    // Runs once for each newly created window, before it is first shown.
    using CreatedHook = std::function<void(WindowId, QWidget*)>;

    WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    ~WindowRegistry();

    void setFactory(WindowId id, Factory factory);
    void setCreatedHook(CreatedHook hook);

    // Shows the window without owner and brings it to the front, creating it first when it is
    // not open. Returns the live window (nullptr without a factory). Called again while the
    // same window is being created (a load handler that shows its own window), it does
    // nothing: the outer call shows the window as soon as the factory returns.
    QWidget* open(WindowId id);
    // Closes and discards the window; the next open creates it anew. No-op when not open.
    void unload(WindowId id);
    // Form3, Form2, Form1: the order in which the program's quit command closes them.
    void unloadAll();

    // The open window, or nullptr. A window closed through its frame counts as not open,
    // even before Qt has deleted it.
    QWidget* window(WindowId id) const;

  private:
    struct Slot {
        Factory factory;
        QPointer<QWidget> live;
        bool creating = false;
    };
    static std::size_t index(WindowId id) { return static_cast<std::size_t>(id); }

    std::array<Slot, 3> slots_;
    CreatedHook created_;
};

}  // namespace kolvaron
