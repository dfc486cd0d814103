// A loaded calculator window with recording services: stand-ins for the two information
// windows, a snapshot of the window at every box and print, and helpers to type and press.
// Form1Insides reaches the window's controls, state and procedures, which it keeps private.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <optional>
#include <ostream>
#include <utility>

#include "Form1/Form1.hpp"
#include "ModalGuard.hpp"
#include "RecordingDesktopServices.hpp"
#include "common/DesignStyle.hpp"
#include "common/DesignTable.hpp"

// Readable failures: QString in UTF-8 rather than as 2-byte objects.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kolvaron::form1test {

using Op = RecordedCall::Op;

// The calculator window's insides under their own names, for tests that run one procedure
// alone, set a box or read a flag. The window befriends this class and nothing else.
class Form1Insides {
  public:
    // Every member is bound to the form's own member and nothing is copied: reads see the current
    // value and writes change the window. The object must therefore not be used once the form is
    // destroyed.
    explicit Form1Insides(Form1& form)
        : tfBehälter(form.tfBehälter),
          tfNachfüllmenge(form.tfNachfüllmenge),
          tfSollkonzentration(form.tfSollkonzentration),
          tfIstkonzentration(form.tfIstkonzentration),
          Konzentration(form.Konzentration),
          Menge(form.Menge),
          Wasser(form.Wasser),
          Konzentrat(form.Konzentrat),
          Dauer(form.Dauer),
          Command1(form.Command1),
          Command2(form.Command2),
          Command3(form.Command3),
          Command4(form.Command4),
          Command5(form.Command5),
          Command6(form.Command6),
          Command7(form.Command7),
          Command8(form.Command8),
          Image1(form.Image1),
          Volumen(form.Volumen),
          Nachfuellmenge(form.Nachfuellmenge),
          Sollwert(form.Sollwert),
          Istwert(form.Istwert),
          Mischkonzentration(form.Mischkonzentration),
          Konzentratmenge(form.Konzentratmenge),
          Wassermenge(form.Wassermenge),
          Gesamtmenge(form.Gesamtmenge),
          Anmischdauer(form.Anmischdauer),
          Antwort(form.Antwort),
          berechnet(form.berechnet),
          fehler(form.fehler),
          form_(form) {}

    // These wrappers run one procedure directly, without a button press, on whatever the boxes and
    // fields hold at that moment. A test has to set up the values the procedure depends on first.
    void przVollständigkeit() { form_.przVollständigkeit(); }
    void przRechnungKonzentration() { form_.przRechnungKonzentration(); }
    void przRechnungKonzentrat() { form_.przRechnungKonzentrat(); }
    void przRechnungWasser() { form_.przRechnungWasser(); }
    void przPrüfroutine() { form_.przPrüfroutine(); }
    void przÜbernahme() { form_.przÜbernahme(); }
    void przDauer() { form_.przDauer(); }

    // A reference to a const pointer lets a test use the control but not replace it in the window.
    // The float members below are plain references and can be assigned.
    QLineEdit* const& tfBehälter;
    QLineEdit* const& tfNachfüllmenge;
    QLineEdit* const& tfSollkonzentration;
    QLineEdit* const& tfIstkonzentration;
    ValueLabel* const& Konzentration;
    ValueLabel* const& Menge;
    ValueLabel* const& Wasser;
    ValueLabel* const& Konzentrat;
    ValueLabel* const& Dauer;
    QPushButton* const& Command1;
    QPushButton* const& Command2;
    QPushButton* const& Command3;
    QPushButton* const& Command4;
    QPushButton* const& Command5;
    QPushButton* const& Command6;
    QPushButton* const& Command7;
    QPushButton* const& Command8;
    QLabel* const& Image1;
    float& Volumen;
    float& Nachfuellmenge;
    float& Sollwert;
    float& Istwert;
    float& Mischkonzentration;
    float& Konzentratmenge;
    float& Wassermenge;
    float& Gesamtmenge;
    float& Anmischdauer;
    float& Antwort;
    float& berechnet;
    float& fehler;

  private:
    Form1& form_;
};

// What the window shows now: captions, colours ("#rrggbb"), inputs, Command6 enabled, widths in
// twips, logo position in pixels, focused control, layout and the state.
inline QVariantMap Snapshot(Form1& form) {
    constexpr int FrameWidth = 90;  // the fixed border, 45 twips on each side
    const Form1Insides in(form);
    QVariantMap shot;
    for (const QLabel* label : {in.Konzentration, in.Menge, in.Wasser, in.Konzentrat, in.Dauer}) {
        shot.insert(label->objectName(), label->text());
    }
    // The suffix keeps the colour from overwriting the caption stored under the same object name.
    for (const QLabel* label : {in.Konzentration, in.Konzentrat, in.Wasser}) {
        shot.insert(label->objectName() + QStringLiteral("Colour"), TextColourOf(label).name());
    }
    for (const QLineEdit* box :
         {in.tfBehälter, in.tfNachfüllmenge, in.tfSollkonzentration, in.tfIstkonzentration}) {
        shot.insert(box->objectName(), box->text());
    }
    shot.insert(QStringLiteral("Command6Enabled"), in.Command6->isEnabled());
    shot.insert(QStringLiteral("layout"), form.layout() == Form1::Layout::Wide
                                              ? QStringLiteral("wide")
                                              : QStringLiteral("compact"));
    // With 15 twips to a pixel, a window 313 pixels wide gives 4695 twips inside and 4785 with the
    // frame.
    shot.insert(QStringLiteral("interiorWidthTwips"), form.width() * TwipsPerPixel);
    shot.insert(QStringLiteral("outerWidthTwips"), form.width() * TwipsPerPixel + FrameWidth);
    shot.insert(QStringLiteral("interiorHeightTwips"), form.height() * TwipsPerPixel);
    shot.insert(QStringLiteral("logoLeftPixels"), in.Image1->x());
    // This asks the window for its own focus child, which it remembers even while another window
    // is active, so a snapshot taken during a message still names the control.
    const QWidget* focused = form.focusWidget();
    shot.insert(QStringLiteral("focus"), focused != nullptr ? focused->objectName() : QString());
    shot.insert(QStringLiteral("visible"), form.isVisible());
    const std::pair<const char*, float> state[] = {
        {"Volumen", in.Volumen},
        {"Nachfuellmenge", in.Nachfuellmenge},
        {"Sollwert", in.Sollwert},
        {"Istwert", in.Istwert},
        {"Mischkonzentration", in.Mischkonzentration},
        {"Konzentratmenge", in.Konzentratmenge},
        {"Wassermenge", in.Wassermenge},
        {"Gesamtmenge", in.Gesamtmenge},
        {"Anmischdauer", in.Anmischdauer},
        {"Antwort", in.Antwort},
        {"berechnet", in.berechnet},
        {"fehler", in.fehler},
    };
    // Inserting under an existing key replaces its value, so a name in this table must differ from
    // the object names and other keys used above.
    for (const auto& [name, value] : state) {
        shot.insert(QString::fromUtf8(name), value);
    }
    return shot;
}

// SetUp builds the window and connects it to the recording services, and tests then drive it
// through Press, Fill and Calculate. What the window asks of the desktop is read from services,
// and its own condition through in, Now or Snapshot.
class Form1Fixture : public guitest::ExpectNoModal {
  protected:
    // The window's regional format: a fixture for another region sets it in its constructor.
    NumberFormat format = NumberFormat::German();

    void SetUp() override {
        ExpectNoModal::SetUp();
        // GoogleTest calls SetUp after the constructors have finished, so a format set by a
        // derived fixture is already in place here.
        form = new Form1(services, format);
        services.setFactory(WindowId::Form1, [f = form.data()] { return f; });
        services.setFactory(WindowId::Form2, [this] { return StandIn("Form2", form2Created); });
        services.setFactory(WindowId::Form3, [this] { return StandIn("Form3", form3Created); });
        // The pointer is tested at each observation, because a call can be recorded after the
        // calculator has been destroyed; the snapshot is then empty.
        services.observe = [this] { return form ? Snapshot(*form) : QVariantMap{}; };
        // Form1Insides holds references and cannot be reassigned, so it is constructed in place
        // once the form exists.
        in.emplace(*form);
        // Factories and observer are set before this, so that calls made during loading are served
        // and recorded. Nothing here calls show(), so the wait below relies on loading to bring up
        // the window.
        form->Form_Load();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // The calls made by loading are kept for tests that examine them, and each test body
        // starts with an empty recording.
        loadCalls = services.calls;
        services.calls.clear();
    }

    void Fill(const QString& volumen, const QString& nachfuell, const QString& soll,
              const QString& ist) {
        // setText replaces the whole content without key events, so this does not exercise typing.
        in->tfBehälter->setText(volumen);
        in->tfNachfüllmenge->setText(nachfuell);
        in->tfSollkonzentration->setText(soll);
        in->tfIstkonzentration->setText(ist);
    }

    // The press and release pass through Qt's event handling, so a disabled button ignores them
    // and the focus may move as it would for a user.
    static void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void Calculate(const QString& volumen, const QString& nachfuell, const QString& soll,
                   const QString& ist) {
        Fill(volumen, nachfuell, soll, ist);
        Press(in->Command1);
    }

    // Unlike the focus entry of Snapshot, this asks the application, so it is empty when none of
    // its windows has the keyboard focus.
    QString Focused() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }

    // Each call takes a complete new snapshot and needs a living form. An unknown key gives an
    // invalid QVariant, which converts to an empty string or zero, so a misspelt key does not fail
    // by itself.
    QVariant Now(const char* key) const { return Snapshot(*form).value(QString::fromUtf8(key)); }

    RecordingDesktopServices services;
    QPointer<Form1> form;
    std::optional<Form1Insides> in;  // of form, for as long as it lives
    std::vector<RecordedCall> loadCalls;
    int form2Created = 0;
    int form3Created = 0;

  private:
    // The counter is passed by reference, so it records how often a window was made, not how often
    // one was requested. The widget has no parent and is not shown here; both its display and its
    // lifetime are left to the caller of the factory.
    static QWidget* StandIn(const char* name, int& created) {
        ++created;
        auto* window = new QWidget;
        window->setObjectName(QString::fromUtf8(name));
        window->resize(200, 100);
        return window;
    }
};

// The palette is read at the time of the call because it belongs to the running application. The
// result has the same text form as the colours in Snapshot, so the two compare directly.
inline const QString ButtonTextColour() {
    return QApplication::palette().color(QPalette::ButtonText).name();
}
inline const QString RedColour() { return QStringLiteral("#ff0000"); }

}  // namespace kolvaron::form1test
