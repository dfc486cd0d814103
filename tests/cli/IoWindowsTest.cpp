// The causes kolvaron-cli names for Windows' error codes: the same German texts as the Linux
// build gives for the same failures, and an unknown code still named with its number.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Io.hpp"

namespace {

using kolvaron::cli::io::ErrorFromWindows;
using kolvaron::cli::io::ErrorText;

TEST(IoWindows, ErrorCodesNameTheirCause) {
    const struct {
        unsigned long code;
        const char* text;
    } cases[] = {
        {ERROR_BROKEN_PIPE, "das lesende Programm hat die Verbindung beendet"},
        {ERROR_NO_DATA, "das lesende Programm hat die Verbindung beendet"},
        {ERROR_PIPE_NOT_CONNECTED, "das lesende Programm hat die Verbindung beendet"},
        {ERROR_DISK_FULL, "kein Platz mehr auf dem Datenträger"},
        {ERROR_HANDLE_DISK_FULL, "kein Platz mehr auf dem Datenträger"},
        {ERROR_FILE_TOO_LARGE, "die Datei ist zu groß"},
        {ERROR_INVALID_HANDLE, "der Datenstrom ist geschlossen"},
        {ERROR_NETNAME_DELETED, "die Verbindung wurde zurückgesetzt"},
        {WSAECONNRESET, "die Verbindung wurde zurückgesetzt"},
        {ERROR_DIRECTORY, "ist ein Verzeichnis"},
        {ERROR_WRITE_PROTECT, "der Datenträger ist schreibgeschützt"},
        {ERROR_ACCESS_DENIED, "keine Berechtigung"},
        {ERROR_GEN_FAILURE, "Ein-/Ausgabefehler des Geräts"},
        {ERROR_CRC, "Ein-/Ausgabefehler des Geräts"},
        {ERROR_NOT_ENOUGH_MEMORY, "nicht genug Arbeitsspeicher"},
        {ERROR_INVALID_FUNCTION, "lässt sich so nicht lesen oder beschreiben"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText(ErrorFromWindows(c.code)), c.text) << "Windows error " << c.code;
}

TEST(IoWindows, UnknownCodesKeepTheirNumber) {
    for (const unsigned long code : {2ul, 1450ul, 15100ul}) {
        const std::string text = ErrorText(ErrorFromWindows(code));
        EXPECT_EQ(text.rfind("Windows-Fehler " + std::to_string(code), 0), 0u) << text;
    }
    // Windows' own wording where it has one, in its words, without a trailing full stop.
    const std::string notFound = ErrorText(ErrorFromWindows(ERROR_FILE_NOT_FOUND));
    EXPECT_GT(notFound.size(), std::string("Windows-Fehler 2 ()").size()) << notFound;
    EXPECT_EQ(notFound.back(), ')') << notFound;
}

}  // namespace
