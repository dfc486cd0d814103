// kolvaron-cli's separators without Qt against the desktop program's, which come from Qt: the
// same for every region name Qt's data can be asked for, in the forms the locale variables
// take; and the C library's for the regions that table leaves to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <cstdlib>
#include <string>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "QtNumberFormat.hpp"
#include "RegionSeparators.hpp"
#include "RegionalFormat.hpp"

namespace kolvaron {
namespace {

// How the desktop program reads a name: Qt's own locale, or C for a language it does not know.
NumberFormat AsQtReadsIt(const std::string& name) {
    return NumberFormatFor(QLocale(QString::fromStdString(name)));
}

TEST(RegionNumberFormat, AsQtForEveryLanguageAndTerritory) {
    QSet<QString> territories{QString(), QStringLiteral("XX"), QStringLiteral("999")};
    for (const QLocale& l :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        territories.insert(QLocale::territoryToCode(l.territory()));
    int names = 0, wrong = 0;
    for (int n = QLocale::C + 1; n <= QLocale::LastLanguage && wrong < 10; ++n) {
        const auto language = static_cast<QLocale::Language>(n);
        QSet<QString> codes;
        for (auto type : {QLocale::ISO639Part1, QLocale::ISO639Part2B, QLocale::ISO639Part2T,
                          QLocale::ISO639Part3})
            codes.insert(QLocale::languageToCode(language, type));
        codes.remove(QString());
        for (const QString& code : codes) {
            for (const QString& territory : territories) {
                const std::string name =
                    (territory.isEmpty() ? code : code + u'_' + territory).toStdString();
                const NumberFormat expected = AsQtReadsIt(name);
                const std::optional<NumberFormat> actual = RegionNumberFormat(name);
                ++names;
                // A language Qt does not know is the C library's to answer: not asked here.
                if (!actual && QLocale(code).language() != language) continue;
                if (!actual || actual->decimalSeparator != expected.decimalSeparator ||
                    actual->groupSeparator != expected.groupSeparator) {
                    ADD_FAILURE() << name << ": " << (actual ? actual->groupSeparator : "none")
                                  << " instead of " << expected.groupSeparator;
                    if (++wrong == 10) break;
                }
            }
        }
    }
    EXPECT_GT(names, 100000);
}

// The forms of a name the locale variables hold, in any case; decorations change nothing.
TEST(RegionNumberFormat, NamesAsTheLocaleVariablesHoldThem) {
    for (const char* name :
         {"de_CH",  "de_CH.UTF-8", "de_CH.utf8", "de_CH@euro", "de_CH.ISO-8859-1@euro",
          "DE_ch",  "de-CH",       "de_Latn_CH", "deu_CH",     "gsw",
          "fr_FR",  "fr_FR.UTF-8", "de_AT",      "de_AT@euro", "es_419",
          "en_001", "de",          "de_XX",      "de_CHE",     "ar",
          "ar_DZ",  "C",           "C.UTF-8",    "POSIX"}) {
        const std::optional<NumberFormat> format = RegionNumberFormat(name);
        ASSERT_TRUE(format) << name;
        EXPECT_EQ(format->decimalSeparator, AsQtReadsIt(name).decimalSeparator) << name;
        EXPECT_EQ(format->groupSeparator, AsQtReadsIt(name).groupSeparator) << name;
    }
    EXPECT_EQ(RegionNumberFormat("de_AT")->groupSeparator, "\u00a0");  // not the C library's '.'
    for (const char* unknown : {"xx_QQ", "xx", "zz_DE", "", "../de_DE", "q", "/tmp/de_DE"})
        EXPECT_FALSE(RegionNumberFormat(unknown)) << unknown;
}

TEST(CLibraryNumberFormat, NeverLooksAtTheEnvironmentOrAPath) {
    // An empty name would make the C library read the environment; a path, a file.
    EXPECT_FALSE(CLibraryNumberFormat(""));
    EXPECT_FALSE(CLibraryNumberFormat("/usr/lib/locale/C.utf8"));
    EXPECT_FALSE(CLibraryNumberFormat("xx_QQ.UTF-8"));
#ifndef _WIN32
    // C is always there: its thousands separator is none at all (which is why C itself comes
    // from the table, as Qt has it, with a comma).
    const auto c = CLibraryNumberFormat("C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->decimalSeparator, ".");
    EXPECT_EQ(c->groupSeparator, "");
    EXPECT_EQ(RegionNumberFormat("C")->groupSeparator, ",");
#endif
}

#ifndef _WIN32
// Languages outside Qt's data come from the C library where it has the region: here two
// compiled into a private folder (LOCPATH), one in UTF-8 and one in Latin-2, whose separators
// must arrive as UTF-8.
TEST(CLibraryNumberFormat, RegionsOutsideQtsDataInTheirOwnCodeset) {
    const QString folder = QDir::tempPath() + "/kolvaron-locales-" + QString::number(getpid());
    QDir().mkpath(folder);
    for (const auto& [source, codeset] : {std::pair{"ht_HT", "UTF-8"}, {"csb_PL", "ISO-8859-2"}}) {
        QProcess localedef;
        localedef.start("localedef",
                        {"-i", source, "-f", codeset, folder + "/" + source + "." + codeset});
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
            localedef.exitCode() > 1) {  // 1: warnings only
            QDir(folder).removeRecursively();
            GTEST_SKIP() << "localedef cannot compile " << source << " here";
        }
    }
    setenv("LOCPATH", folder.toLocal8Bit().constData(), 1);
    const auto haitian = RegionNumberFormat("ht_HT.UTF-8");
    const auto kashubian = RegionNumberFormat("csb_PL.ISO-8859-2");
    unsetenv("LOCPATH");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(haitian);
    EXPECT_EQ(haitian->decimalSeparator, ",");
    EXPECT_EQ(haitian->groupSeparator, "\u202f");
    ASSERT_TRUE(kashubian);
    EXPECT_EQ(kashubian->decimalSeparator, ",");
    EXPECT_EQ(kashubian->groupSeparator, "\u00a0");  // byte A0 in Latin-2
    EXPECT_FALSE(RegionNumberFormat("ht_HT.UTF-8")) << "gone with its folder";
}
#endif

}  // namespace
}  // namespace kolvaron
