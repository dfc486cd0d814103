// The German cause each error number of a failed read or write is told by, as the user reads
// it after "Schreiben auf die Standardausgabe fehlgeschlagen: ". A number whose cause were lost
// would be told only by the system's English wording.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "ErrorCause.hpp"

namespace kolvaron {
namespace {

TEST(ErrorCause, EachErrorNumberHasItsGermanCause) {
    const struct {
        int error;
        const char* name;
        const char* cause;
    } rows[] = {
        {EBADF, "EBADF", "der Datenstrom ist geschlossen"},
        {ENOSPC, "ENOSPC", "kein Platz mehr auf dem Datenträger"},
#ifdef EDQUOT
        {EDQUOT, "EDQUOT", "Speicherplatzkontingent erschöpft"},
#endif
        {EFBIG, "EFBIG", "die Datei ist zu groß"},
        {EPIPE, "EPIPE", "das lesende Programm hat die Verbindung beendet"},
#ifdef ECONNRESET
        {ECONNRESET, "ECONNRESET", "die Verbindung wurde zurückgesetzt"},
#endif
#ifdef EROFS
        {EROFS, "EROFS", "der Datenträger ist schreibgeschützt"},
#endif
        {EISDIR, "EISDIR", "ist ein Verzeichnis"},
        {EIO, "EIO", "Ein-/Ausgabefehler des Geräts"},
        {EACCES, "EACCES", "keine Berechtigung"},
        {EPERM, "EPERM", "keine Berechtigung"},
        {ENOMEM, "ENOMEM", "nicht genug Arbeitsspeicher"},
        {EINVAL, "EINVAL", "lässt sich so nicht lesen oder beschreiben"},
    };
    for (const auto& row : rows) {
        const auto cause = ErrorCause(row.error);
        ASSERT_TRUE(cause.has_value()) << row.name;
        EXPECT_EQ(std::string(*cause), row.cause) << row.name;
    }
}

// Numbers without a German text are left to the caller, which names the number and the
// system's wording, rather than getting some other number's cause.
TEST(ErrorCause, NumbersWithoutATextGetNone) {
    for (const int error : {0, ENOENT, EAGAIN, EINTR, ENOTDIR, -1, 100000}) {
        EXPECT_FALSE(ErrorCause(error).has_value()) << error;
    }
}

}  // namespace
}  // namespace kolvaron
