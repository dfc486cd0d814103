// DesktopServices on Qt: message boxes, the system's URL handler, the default printer and the
// window life cycle. Every failure of the desktop (no browser, no printer) ends in a German
// message box; nothing is returned to the windows, which check nothing.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "DesktopServices.hpp"
#include "PrintQueue.hpp"
#include "WindowRegistry.hpp"

class QUrl;

namespace kolvaron {

class QtDesktopServices : public QObject, public DesktopServices {
  public:
    // websiteBase: scheme and host, no trailing "/"; page paths are appended to it.
    explicit QtDesktopServices(QString websiteBase, PrintLimits printLimits = {});
    ~QtDesktopServices() override;

    void setFactory(WindowId id, std::function<QWidget*()> factory);

    void ShowMessage(WindowId owner, const QString& text) override;
    int AskYesNo(WindowId owner, const QString& text, const QString& caption) override;
    void OpenWebPage(const QString& path) override;
    void PrintWindowImage(WindowId window) override;
    void OpenWindow(WindowId window) override;
    void UnloadWindow(WindowId window) override;
    void EndProgram() override;
    QWidget* window(WindowId window) const override;

    // At the program's end: lets the prints pressed so far reach the spooler, within their
    // bound (PrintQueue::finish).
    void FinishPrinting();

    // The full address OpenWebPage hands to the desktop for a path.
    QString pageAddress(const QString& path) const;

  protected:
    // Form1 closed by any path ends the program and takes the information windows with it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowMessageOver(QWidget* owner, const QString& text);
    // Opens the address with an opener whose failure is seen, where the platform has one.
    bool OpenWatched(const QUrl& url, const QString& address);
    void ShowNotOpened(QWidget* owner, const QString& address);
    // The program's window the user works in now, else the calculator window.
    QWidget* activeWindow() const;

    QString websiteBase_;
    WindowRegistry windows_;
    PrintQueue prints_;
};

}  // namespace kolvaron
