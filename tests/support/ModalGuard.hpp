// Keeping tests from hanging on a modal box: watch for the next modal dialog and act on it,
// or fail the test when one appears that nobody expected.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace kolvaron::guitest {

// Calls `handle` with the first modal widget that becomes active, then stops. Use it before
// the call that opens the box; the handler must close the box (done() / click a button).
// Polls because the box only exists inside the blocking call.
class ModalWatcher {
  public:
    explicit ModalWatcher(std::function<void(QWidget*)> handle, int timeoutMs = 5000)
        : handle_(std::move(handle)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, timeoutMs] {
            elapsed_ += timer_.interval();
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (modal->isVisible()) {
                    timer_.stop();
                    seen_ = true;
                    handle_(modal);
                    return;
                }
            }
            if (elapsed_ > timeoutMs) {
                timer_.stop();
            }
        });
        timer_.start();
    }
    ~ModalWatcher() { timer_.stop(); }
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    bool seen() const { return seen_; }

  private:
    std::function<void(QWidget*)> handle_;
    QTimer timer_;
    int elapsed_ = 0;
    bool seen_ = false;
};

// Closes every modal box that opens while it lives, answering with its default (or escape)
// button, and counts them.
class AutoDismissModals {
  public:
    AutoDismissModals() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal == last_) {
                return;
            }
            last_ = modal;
            ++count_;
            Dismiss(modal);
        });
        timer_.start();
    }
    ~AutoDismissModals() { timer_.stop(); }
    AutoDismissModals(const AutoDismissModals&) = delete;
    AutoDismissModals& operator=(const AutoDismissModals&) = delete;

    int count() const { return count_; }

    static void Dismiss(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->defaultButton();
            if (button == nullptr) {
                button = box->escapeButton();
            }
            if (button != nullptr) {
                button->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

  private:
    QTimer timer_;
    QPointer<QWidget> last_;
    int count_ = 0;
};

// Fixture base: any modal box that opens during a test is closed and fails the test, so a
// stray message cannot hang the run or go unnoticed.
class ExpectNoModal : public ::testing::Test {
  protected:
    void SetUp() override {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(10);
        QObject::connect(timer_.get(), &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                QString text = modal->windowTitle();
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    text += QStringLiteral(": ") + box->text();
                }
                ADD_FAILURE() << "unexpected modal dialog: " << text.toStdString();
                AutoDismissModals::Dismiss(modal);
            }
        });
        timer_->start();
    }
    void TearDown() override { timer_.reset(); }

  private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace kolvaron::guitest
