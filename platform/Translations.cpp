// Installs Qt's German catalogue; the program's own texts are German in the source already.
#include "Translations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kolvaron {

void InstallGermanTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);  // lives as long as the application
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace kolvaron
