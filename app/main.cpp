// kolvaron: the desktop calculator. Wires the three windows to the Qt desktop services and
// starts with the calculator window, as designed, compact and empty.
#include <QApplication>

#include "Fonts.hpp"
#include "Form1/Form1.hpp"
#include "common/LayoutTable.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "KolvaronSettings.hpp"
#include "QtDesktopServices.hpp"
#include "RegionalFormat.hpp"
#include "Translations.hpp"

using namespace kolvaron;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kolvaron");
    QApplication::setDesktopFileName("kolvaron");
    QApplication::setWindowIcon(ProgramIcon());
    RegisterDesignFonts();
    InstallGermanTranslations(app);

    QtDesktopServices services(QString::fromUtf8(settings::WebsiteBase));
    const NumberFormat format = SystemNumberFormat();
    services.setFactory(WindowId::Form1, [&] { return new Form1(services, format); });
    services.setFactory(WindowId::Form2, [&] { return new Form2(services); });
    services.setFactory(WindowId::Form3, [&] { return new Form3(services); });

    services.OpenWindow(WindowId::Form1);
    static_cast<Form1*>(services.window(WindowId::Form1))->Form_Load();
    return app.exec();
}
