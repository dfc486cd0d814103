// kolvaron: the desktop calculator. Wires the three windows to the Qt desktop services and
// starts with the calculator window, as designed, compact and empty.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "Catalogue.hpp"
#include "Fonts.hpp"
#include "Form1/Form1.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "KolvaronSettings.hpp"
#include "QtDesktopServices.hpp"
#include "RegionalFormat.hpp"
#include "ScreenChecks.hpp"
#include "StartUp.hpp"
#include "TerminalText.hpp"
#include "Translations.hpp"
#include "common/Controls.hpp"
#include "common/DesignStyle.hpp"
#include "common/Pictures.hpp"
#include "common/ProgramIcon.hpp"

using namespace kolvaron;

namespace {

// Answered before anything of the desktop is touched, so that they work without a display.
std::optional<int> AnswerInformationOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            UseParentConsole();
            return PrintInformation(std::string(Text(TextId::Desktop_Help)));
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            UseParentConsole();
            return PrintInformation("kolvaron " KOLVARON_VERSION "\n");
        }
    }
    return std::nullopt;
}

// The program icon plays no part in the calculator window's first picture, yet decoding its
// five sizes and handing them to the window system costs about as much as all the photos. The
// window is therefore mapped without it, and it follows as soon as the first paint is done (or
// after a second, should a window manager keep the window from being painted, say minimised).
// The evaluation panel's preparation follows the icon in the same idle time.
class IconAfterFirstPaint : public QObject {
  public:
    explicit IconAfterFirstPaint(QWidget* window) : QObject(window), window_(window) {
        window->setWindowIcon(QIcon());
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { SetIcon(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // Queued: the children are painted and the picture is flushed after this event.
            QTimer::singleShot(0, this, [this] { SetIcon(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void SetIcon() {
        if (done_) {
            return;
        }
        done_ = true;
        const QIcon icon = ProgramIcon();
        QApplication::setWindowIcon(icon);
        if (window_) {
            window_->removeEventFilter(this);
            window_->setWindowIcon(icon);
        }
        // The evaluation panel waits outside the compact window; its photos and texts are
        // made ready now, in a slice of their own, so that widening the window only paints.
        QTimer::singleShot(0, window_, [window = window_] {
            if (window) {
                PrepareOutOfView(window);
            }
        });
        deleteLater();
    }

    QPointer<QWidget> window_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerInformationOption(argc, argv)) {
        return *status;
    }
    // Qt reads the scale factor while the application is made, so it is looked at before.
    if (const std::string warning = DropUnusableScaleFactor(); !warning.empty()) {
        UseParentConsole();
        std::fputs(warning.c_str(), stderr);
    }
    if (const std::string warnings = DropUnusableScreenSettings(); !warnings.empty()) {
        UseParentConsole();
        std::fputs(warnings.c_str(), stderr);
    }
    if (const std::string warning = CapCombinedScale(); !warning.empty()) {
        UseParentConsole();
        std::fputs(warning.c_str(), stderr);
    }
    ChooseFontEngine();
    std::thread fontconfig = WarmUpFontSystem();
    std::optional<WindowSystemGuard> windowSystem(std::in_place);
    QApplication app(argc, argv);
    windowSystem.reset();
    // The opening window's pictures are decoded while the fonts and the window are made, for the
    // screen it opens on; the first paint takes them ready (the object joins the thread before
    // the application ends).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const DecodingAhead pictures =
        DecodeAhead(Form1::OpeningPictures(), screen != nullptr ? screen->devicePixelRatio() : 1);
    // Qt's own use of fontconfig starts with the fonts below; the warm-up is finished first.
    fontconfig.join();
    if (const std::string message = UnusableScreenMessage(); !message.empty()) {
        UseParentConsole();
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    QApplication::setApplicationName("Kolvaron");
    QApplication::setDesktopFileName("kolvaron");
    RegisterDesignFonts();
    // Every control has its design font; this covers what has none (message boxes, tool tips,
    // the widgets' first metrics), so that no second family is looked up and loaded for them.
    QApplication::setFont(DesignFont(8.25, false));
    InstallGermanTranslations(app);
    // While the pictures are decoded, the opening window's fonts are loaded (matched, their
    // files opened): the first paint then finds them ready instead of loading each in turn.
    for (const QFont& font : Form1::OpeningFonts()) {
        QFontMetrics(font).height();
    }

    QtDesktopServices services(QString::fromUtf8(settings::WebsiteBase));
    const NumberFormat format = SystemNumberFormat();
    bool started = false;
    services.setFactory(WindowId::Form1, [&] {
        auto* form = new Form1(services, format);
        if (!started) {
            new IconAfterFirstPaint(form);
            started = true;
        }
        return form;
    });
    services.setFactory(WindowId::Form2, [&] { return new Form2(services); });
    services.setFactory(WindowId::Form3, [&] { return new Form3(services); });

    services.OpenWindow(WindowId::Form1);
    static_cast<Form1*>(services.window(WindowId::Form1))->Form_Load();
    const int status = app.exec();
    // The windows are closed by now; a print pressed just before still reaches the spooler.
    services.FinishPrinting();
    if (PrintQueue::threadsRunning()) {
        // A print given up still hangs in the print system, inside Qt: tearing Qt down under
        // it could crash the ending program, so it ends here without the teardown.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
