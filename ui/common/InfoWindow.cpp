// The shared frame of the two information windows: window flags and size, the close and logo
// handlers, and the focus that goes to the close button when the window first shows.
#include "common/InfoWindow.hpp"

#include <QLabel>
#include <QPushButton>

#include "common/ProgramIcon.hpp"

namespace kolvaron {

namespace {

constexpr int InteriorWidth = 6030;
constexpr int InteriorHeight = 3270;

}  // namespace

InfoWindow::InfoWindow(DesktopServices& services, WindowId id, const char* name, const char* title,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      id_(id) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(QString::fromUtf8(title));
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixels(InteriorWidth), TwipsToPixels(InteriorHeight));
}

// A screen reader gets a picture link's purpose from its tooltip. A label link keeps its shown
// text as its name (setting one would hide that text) and has the tooltip as description.
void InfoWindow::NameLink(QWidget* control, const ControlSpec& row) {
    const bool picture =
        row.kind == ControlKind::Picture || row.kind == ControlKind::StretchedPicture;
    if (picture && row.tooltip != nullptr) {
        control->setAccessibleName(QString::fromUtf8(row.tooltip));
    }
}

void InfoWindow::Finish() {
    Command1->setAccessibleName(Command1->text());
    Command1->setFocus();
}

void InfoWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        Command1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void InfoWindow::OpenLink(const char* path) { services_.OpenWebPage(QString::fromUtf8(path)); }

void InfoWindow::Command1_Click() { services_.UnloadWindow(id_); }

void InfoWindow::Image1_Click() { OpenLink(""); }

}  // namespace kolvaron
