// Start-up helpers: Wine's Tahoma becomes the design font, and Qt's own texts turn German.
// Both depend on files of optional packages, so each test skips where its file is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QLibraryInfo>

#include "Fonts.hpp"
#include "Translations.hpp"

namespace kolvaron {
namespace {

TEST(Fonts, TahomaFromWineResolvesExactlyAtTheDesignSize) {
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    RegisterDesignFonts();  // the test main did so already; a second call must be harmless
    ASSERT_TRUE(HaveTahoma());
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    font.setBold(true);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(QFontInfo(font).bold());
}

TEST(Translations, QtsOwnTextsBecomeGerman) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "qtbase_de is not installed";
    }
    InstallGermanTranslations(*QCoreApplication::instance());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

}  // namespace
}  // namespace kolvaron
