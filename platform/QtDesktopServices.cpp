// The real desktop behind DesktopServices. Printing goes to the default printer without a
// dialog, pages go to QDesktopServices::openUrl (never a shell command line).
#include "QtDesktopServices.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QMessageBox>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <utility>

#include "MessageText.hpp"
#include "PageLauncher.hpp"
#include "QtText.hpp"

namespace kolvaron {

namespace {

const QString ApplicationTitle = QStringLiteral("Kolvaron");

// A box has a parent, the window it concerns: window managers then centre it over that window
// and keep the two together (minimised, raised, moved to another desktop), and Qt centres it
// there where no window manager runs. Without one it would belong to Qt's hidden client-leader
// window and open in the middle of the screen. It stays modal to the whole program, and it
// asks for no minimise or maximise button: a box minimised on its own leaves the program
// blocked with nothing on the screen that says why.
constexpr Qt::WindowFlags BoxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                     Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint;

// Deletes the box unless its parent took it along: a window discarded while its box is open.
class Box {
  public:
    Box(QWidget* owner, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons)
        : box_(new QMessageBox(QMessageBox::NoIcon, caption, text, buttons, owner, BoxFlags)) {
        // Messages name inputs and addresses; they must never be read as rich text.
        box_->setTextFormat(Qt::PlainText);
        box_->setWindowModality(Qt::ApplicationModal);
        SetWindowsLineMetrics(box_.data());
    }
    ~Box() { delete box_.data(); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    QMessageBox* operator->() const { return box_.data(); }
    explicit operator bool() const { return !box_.isNull(); }

  private:
    QPointer<QMessageBox> box_;
};

}  // namespace

QtDesktopServices::QtDesktopServices(QString websiteBase, PrintLimits printLimits)
    : websiteBase_(std::move(websiteBase)),
      // A print's end is told over the calculator window, which has the print button.
      prints_(
          [this](const PrintReport& report) {
              if (QWidget* form = windows_.window(WindowId::Form1)) {
                  ShowMessageOver(form, PrintMessage(report));
              }
          },
          printLimits) {
    // Closing an information window must not end the program; Form1's close does it explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    windows_.setCreatedHook([this](WindowId id, QWidget* w) {
        if (id == WindowId::Form1) {
            w->installEventFilter(this);
        }
    });
}

QtDesktopServices::~QtDesktopServices() = default;

void QtDesktopServices::setFactory(WindowId id, std::function<QWidget*()> factory) {
    windows_.setFactory(id, std::move(factory));
}

void QtDesktopServices::ShowMessage(WindowId owner, const QString& text) {
    ShowMessageOver(windows_.window(owner), text);
}

void QtDesktopServices::ShowMessageOver(QWidget* owner, const QString& text) {
    Box box(owner, ApplicationTitle, text, QMessageBox::Ok);
    box->exec();
}

int QtDesktopServices::AskYesNo(WindowId owner, const QString& text, const QString& caption) {
    Box box(windows_.window(owner), caption, text, QMessageBox::Yes | QMessageBox::No);
    // Set here rather than through a translation, which a machine may lack.
    box->button(QMessageBox::Yes)->setText(QtText(TextId::Box_Yes));
    box->button(QMessageBox::No)->setText(QtText(TextId::Box_No));
    box->setDefaultButton(QMessageBox::Yes);
    // Esc and the frame's close button answer No: only an explicit Yes may end anything.
    box->setEscapeButton(QMessageBox::No);
    box->exec();
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    return yes ? AnswerYes : AnswerNo;
}

QWidget* QtDesktopServices::activeWindow() const {
    const QWidget* active = QApplication::activeWindow();
    for (const WindowId id : {WindowId::Form1, WindowId::Form2, WindowId::Form3}) {
        if (QWidget* w = windows_.window(id); w != nullptr && w == active) {
            return w;
        }
    }
    return windows_.window(WindowId::Form1);
}

QString QtDesktopServices::pageAddress(const QString& path) const { return websiteBase_ + path; }

void QtDesktopServices::OpenWebPage(const QString& path) {
    const QString address = pageAddress(path);
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && OpenWatched(url, address)) {
        return;
    }
    if (url.isValid() && QDesktopServices::openUrl(url)) {
        return;
    }
    // Links are on all three windows; the one clicked is the active one.
    ShowNotOpened(activeWindow(), address);
}

bool QtDesktopServices::OpenWatched(const QUrl& url, const QString& address) {
    const QString opener = WatchedPageOpener();
    if (opener.isEmpty()) {
        return false;
    }
    // The box belongs to the window whose link was clicked, should the opener fail later.
    QPointer<QWidget> owner = activeWindow();
    return LaunchWatched(this, opener, url.toString(QUrl::FullyEncoded),
                         [this, owner, address] { ShowNotOpened(owner.data(), address); });
}

void QtDesktopServices::ShowNotOpened(QWidget* owner, const QString& address) {
    ShowMessageOver(owner != nullptr ? owner : windows_.window(WindowId::Form1),
                    QtText(TextId::Link_NotOpened, {{"Adresse", address.toStdString()}}));
}

void QtDesktopServices::PrintWindowImage(WindowId window) {
    QWidget* w = windows_.window(window);
    if (w == nullptr) {
        return;  // a window that is not open shows nothing that could be printed
    }
    // Recorded before anything else can repaint: the picture is the window as the user sees it
    // now. Recorded as drawing commands rather than grabbed as pixels, so that on the printer
    // text and lines are drawn at its resolution; only the photos and textures stay bitmaps.
    // (A widget rendered straight into a printer's painter goes through one bitmap as well.)
    QPicture picture;
    w->render(&picture);
    // The rest goes on beside the window, which stays usable; a failure is told when it is
    // known (PrintQueue.hpp).
    prints_.submit(std::move(picture), w->size());
}

void QtDesktopServices::FinishPrinting() {
    windows_.unloadAll();
    prints_.finish();
}

void QtDesktopServices::OpenWindow(WindowId window) { windows_.open(window); }

void QtDesktopServices::UnloadWindow(WindowId window) { windows_.unload(window); }

void QtDesktopServices::EndProgram() {
    windows_.unloadAll();
    // exit() rather than quit(): it leaves every running event loop at once, so no posted
    // event or further handler runs, and exec() returns 0.
    QCoreApplication::exit(0);
}

QWidget* QtDesktopServices::window(WindowId window) const { return windows_.window(window); }

bool QtDesktopServices::eventFilter(QObject* watched, QEvent* event) {
    // Installed on Form1 only. Its close by any path (frame, UnloadWindow) ends the program:
    // with Form1 gone nothing could ever end it otherwise.
    if (event->type() == QEvent::Close) {
        windows_.unload(WindowId::Form3);
        windows_.unload(WindowId::Form2);
        QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kolvaron
