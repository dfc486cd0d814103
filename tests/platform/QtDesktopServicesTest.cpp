// The real Qt services on the offscreen platform: the boxes are inspected while they are open,
// pages are captured by a URL handler (nothing reaches a browser), printing is only tried
// where no printer exists, and closing the main window ends the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "MessageInk.hpp"
#include "ModalGuard.hpp"
#include "QtDesktopServices.hpp"

namespace kolvaron {
namespace {

using guitest::ModalWatcher;

const QString Base = QStringLiteral("https://www.kolvaron.example");

QString Stripped(const QAbstractButton* button) { return button->text().remove(u'&'); }

// What a box looked like while it was open.
struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
};

// Records the next box and closes it with `finish`.
ModalWatcher* WatchBox(SeenBox& seen, std::function<void(QMessageBox*)> finish) {
    return new ModalWatcher([&seen, finish](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "modal widget is not a message box";
        seen.seen = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.modality = box->windowModality();
        seen.format = box->textFormat();
        seen.parent = box->parentWidget();
        seen.flags = box->windowFlags();
        finish(box);
    });
}

void ClickOk(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }

class QtDesktopServicesTest : public guitest::ExpectNoModal {
  protected:
    void TearDown() override {
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoModal::TearDown();
    }
    // Tests that expect a box must not have the fixture's guard close it first.
    void StopGuard() { ExpectNoModal::TearDown(); }
    // A plain window in the place of one of the program's, open and active.
    QWidget* Open(WindowId id) {
        services->setFactory(id, [] { return new QWidget; });
        services->OpenWindow(id);
        QWidget* w = services->window(id);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    std::unique_ptr<QtDesktopServices> services = std::make_unique<QtDesktopServices>(Base);
};

// Owned, the box is centred over its window and kept with it by window managers; without a
// minimise button it cannot be minimised away from a program it blocks.
void ExpectOwnedBox(const SeenBox& seen, const QWidget* owner) {
    EXPECT_EQ(seen.parent, owner);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
}

TEST_F(QtDesktopServicesTest, ShowMessageIsAnApplicationModalPlainOkBoxCaptionedKolvaron) {
    const QWidget* owner = Open(WindowId::Form1);
    StopGuard();
    SeenBox seen;
    std::unique_ptr<ModalWatcher> watch(WatchBox(seen, ClickOk));
    // The angle brackets would vanish if the box read the text as rich text.
    services->ShowMessage(WindowId::Form1, QStringLiteral("Bitte <b>Behälter</b> eingeben!"));
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, QStringLiteral("Kolvaron"));
    EXPECT_EQ(seen.text, QStringLiteral("Bitte <b>Behälter</b> eingeben!"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.format, Qt::PlainText);
    ExpectOwnedBox(seen, owner);
}

// Tahoma's typographic ascent is lower than the dots of its capitals' umlauts reach.
TEST_F(QtDesktopServicesTest, AMessageShowsTheDotsOfItsUmlautsWithItsLinesApart) {
    StopGuard();
    guitest::CheckOverflowMessageInk();
}

// The owner may be closed by the time a message comes: the box then stands on its own.
TEST_F(QtDesktopServicesTest, ABoxWhoseOwnerIsNotOpenStandsAloneAndStaysModal) {
    StopGuard();
    SeenBox seen;
    std::unique_ptr<ModalWatcher> watch(WatchBox(seen, ClickOk));
    services->ShowMessage(WindowId::Form2, QStringLiteral("Bitte Behälter eingeben!"));
    ASSERT_TRUE(seen.seen);
    ExpectOwnedBox(seen, nullptr);
}

struct AnswerCase {
    const char* label;
    std::function<void(QMessageBox*)> finish;
    int expected;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.label; }

class AskYesNoTest : public QtDesktopServicesTest,
                     public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskYesNoTest, AsksInGermanWithJaAsDefaultAndAnswersSixOrSeven) {
    const QWidget* owner = Open(WindowId::Form1);
    StopGuard();
    SeenBox seen;
    QString yesText, noText;
    bool yesIsDefault = false;
    std::unique_ptr<ModalWatcher> watch(WatchBox(seen, [&](QMessageBox* box) {
        yesText = Stripped(box->button(QMessageBox::Yes));
        noText = Stripped(box->button(QMessageBox::No));
        yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        GetParam().finish(box);
    }));
    const int answer = services->AskYesNo(WindowId::Form1, QStringLiteral("Wirklich beenden ?"),
                                          QStringLiteral("Beenden ?"));
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(answer, GetParam().expected);
    EXPECT_EQ(seen.caption, QStringLiteral("Beenden ?"));
    EXPECT_EQ(seen.text, QStringLiteral("Wirklich beenden ?"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    ExpectOwnedBox(seen, owner);
    EXPECT_EQ(yesText, QStringLiteral("Ja"));
    EXPECT_EQ(noText, QStringLiteral("Nein"));
    EXPECT_TRUE(yesIsDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskYesNoTest,
    ::testing::Values(
        AnswerCase{"ClickJa", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); },
                   AnswerYes},
        AnswerCase{"ClickNein", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); },
                   AnswerNo},
        AnswerCase{"ReturnTakesTheDefault",
                   [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, AnswerYes},
        AnswerCase{"EscapeIsNo", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
                   AnswerNo},
        AnswerCase{"ClosedByTheFrameIsNo", [](QMessageBox* b) { b->close(); }, AnswerNo}),
    [](const auto& info) { return std::string(info.param.label); });

// Captures opened addresses in place of the desktop's handler.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST_F(QtDesktopServicesTest, OpenWebPageHandsTheFullAddressToTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    services->OpenWebPage(QString());
    services->OpenWebPage(QStringLiteral("/AktuelleAktion/Aktion.pdf"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toString(), Base);
    EXPECT_EQ(catcher.urls[1].toString(), Base + QStringLiteral("/AktuelleAktion/Aktion.pdf"));
}

// Offscreen has no URL handler at all, which is exactly a launcher that cannot be started.
TEST_F(QtDesktopServicesTest, OpenWebPageThatCannotBeOpenedSaysSoWithTheAddress) {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        GTEST_SKIP() << "only the offscreen platform is sure to have no browser";
    }
    Open(WindowId::Form1);
    const QWidget* imprint = Open(WindowId::Form2);  // its link was clicked
    StopGuard();
    SeenBox seen;
    std::unique_ptr<ModalWatcher> watch(WatchBox(seen, ClickOk));
    services->OpenWebPage(QStringLiteral("/Impressum.html"));
    ASSERT_TRUE(seen.seen);
    ExpectOwnedBox(seen, imprint);
    EXPECT_EQ(seen.caption, QStringLiteral("Kolvaron"));
    EXPECT_TRUE(seen.text.contains(Base + QStringLiteral("/Impressum.html")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("konnte nicht geöffnet werden")));
}

TEST_F(QtDesktopServicesTest, PrintingWithoutAPrinterSaysSoAndPrintsNothing) {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a default printer is set up here; this test needs none";
    }
    const QWidget* owner = Open(WindowId::Form1);
    StopGuard();
    SeenBox seen;
    std::unique_ptr<ModalWatcher> watch(WatchBox(seen, ClickOk));
    // The print goes on beside the window: the call returns at once, the message follows.
    services->PrintWindowImage(WindowId::Form1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen; }, 10000));
    EXPECT_EQ(seen.caption, QStringLiteral("Kolvaron"));
    EXPECT_EQ(seen.text, QStringLiteral("Es ist kein Drucker eingerichtet. Bitte richten Sie einen "
                                        "Standarddrucker ein und drucken Sie erneut."));
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    ExpectOwnedBox(seen, owner);
}

TEST_F(QtDesktopServicesTest, PrintingAWindowThatIsNotOpenDoesNothing) {
    services->PrintWindowImage(WindowId::Form3);  // the fixture fails on any box
}

// Runs the application's event loop with `action` as its first event; a loop still running
// after five seconds returns 99.
int RunEventLoop(std::function<void()> action) {
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    return QCoreApplication::exec();
}

class ProgramEndTest : public QtDesktopServicesTest {
  protected:
    void SetUp() override {
        QtDesktopServicesTest::SetUp();
        for (WindowId id : {WindowId::Form1, WindowId::Form2, WindowId::Form3}) {
            services->setFactory(id, [] { return new QWidget; });
        }
    }
    void OpenAll() {
        for (WindowId id : {WindowId::Form1, WindowId::Form2, WindowId::Form3}) {
            services->OpenWindow(id);
        }
    }
    bool AnyOpen() const {
        return services->window(WindowId::Form1) || services->window(WindowId::Form2) ||
               services->window(WindowId::Form3);
    }
};

TEST_F(ProgramEndTest, ClosingTheMainWindowEndsTheProgramAndClosesTheOthers) {
    OpenAll();
    QPointer<QWidget> form2 = services->window(WindowId::Form2);
    const int status = RunEventLoop([this] { services->window(WindowId::Form1)->close(); });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(AnyOpen());
    EXPECT_TRUE(form2.isNull() || !form2->isVisible());
}

TEST_F(ProgramEndTest, ClosingAnInformationWindowDoesNotEndTheProgram) {
    services->OpenWindow(
        WindowId::Form2);  // the last window open: it must not take the program along
    const int status = RunEventLoop([this] {
        services->window(WindowId::Form2)->close();
        QTimer::singleShot(100, [] { QCoreApplication::exit(42); });
    });
    EXPECT_EQ(status, 42);
    EXPECT_EQ(services->window(WindowId::Form2), nullptr);
}

TEST_F(ProgramEndTest, EndProgramClosesEverythingAndEndsWithStatusZero) {
    OpenAll();
    const int status = RunEventLoop([this] { services->EndProgram(); });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(AnyOpen());
}

TEST_F(ProgramEndTest, TheQuitSequenceOfTheMainWindowEndsWithStatusZero) {
    OpenAll();
    const int status = RunEventLoop([this] {
        services->UnloadWindow(WindowId::Form3);
        services->UnloadWindow(WindowId::Form2);
        services->UnloadWindow(WindowId::Form1);
        services->EndProgram();
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(AnyOpen());
}

}  // namespace
}  // namespace kolvaron

#include "QtDesktopServicesTest.moc"
