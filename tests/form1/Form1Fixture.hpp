// A loaded calculator window with recording services: stand-ins for the two information
// windows, a snapshot of the window at every box and print, and helpers to type and press.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <ostream>

#include "Form1/Form1.hpp"
#include "ModalGuard.hpp"
#include "RecordingDesktopServices.hpp"

// Readable failures: QString in UTF-8 rather than as 2-byte objects.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kolvaron::form1test {

using Op = RecordedCall::Op;

class Form1Fixture : public guitest::ExpectNoModal {
  protected:
    void SetUp() override {
        ExpectNoModal::SetUp();
        form = new Form1(services, NumberFormat::German());
        services.setFactory(WindowId::Form1, [f = form.data()] { return f; });
        services.setFactory(WindowId::Form2, [this] { return StandIn("Form2", form2Created); });
        services.setFactory(WindowId::Form3, [this] { return StandIn("Form3", form3Created); });
        services.observe = [this] { return form ? form->snapshot() : QVariantMap{}; };
        form->Form_Load();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        loadCalls = services.calls;
        services.calls.clear();
    }

    void Fill(const QString& volumen, const QString& nachfuell, const QString& soll,
              const QString& ist) {
        form->tfBehälter->setText(volumen);
        form->tfNachfüllmenge->setText(nachfuell);
        form->tfSollkonzentration->setText(soll);
        form->tfIstkonzentration->setText(ist);
    }

    static void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void Calculate(const QString& volumen, const QString& nachfuell, const QString& soll,
                   const QString& ist) {
        Fill(volumen, nachfuell, soll, ist);
        Press(form->Command1);
    }

    QString Focused() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }

    QVariant Now(const char* key) const { return form->snapshot().value(QString::fromUtf8(key)); }

    RecordingDesktopServices services;
    QPointer<Form1> form;
    std::vector<RecordedCall> loadCalls;
    int form2Created = 0;
    int form3Created = 0;

  private:
    static QWidget* StandIn(const char* name, int& created) {
        ++created;
        auto* window = new QWidget;
        window->setObjectName(QString::fromUtf8(name));
        window->resize(200, 100);
        return window;
    }
};

inline const QString ButtonTextColour() {
    return QApplication::palette().color(QPalette::ButtonText).name();
}
inline const QString RedColour() { return QStringLiteral("#ff0000"); }

}  // namespace kolvaron::form1test
