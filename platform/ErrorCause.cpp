// The German causes of the error numbers a stream can fail with.
#include "ErrorCause.hpp"

#include <cerrno>

namespace kolvaron {

// Maps the number through one switch to a string literal, so the returned view stays valid for the
// whole run and nothing is allocated, even for ENOMEM.
std::optional<std::string_view> ErrorCause(int error) {
    switch (error) {
        case EBADF:
            return "der Datenstrom ist geschlossen";
        case ENOSPC:
            return "kein Platz mehr auf dem Datenträger";
#ifdef EDQUOT
        // Not every platform's errno header defines this macro; without the guard the case label
        // would not compile there.
        case EDQUOT:
            return "Speicherplatzkontingent erschöpft";
#endif
        case EFBIG:
            return "die Datei ist zu groß";
        case EPIPE:
            return "das lesende Programm hat die Verbindung beendet";
#ifdef ECONNRESET
        case ECONNRESET:
            return "die Verbindung wurde zurückgesetzt";
#endif
#ifdef EROFS
        case EROFS:
            return "der Datenträger ist schreibgeschützt";
#endif
        case EISDIR:
            return "ist ein Verzeichnis";
        case EIO:
            return "Ein-/Ausgabefehler des Geräts";
        // Both numbers share one text, so the caller cannot tell them apart by it.
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case ENOMEM:
            return "nicht genug Arbeitsspeicher";
        case EINVAL:
            return "lässt sich so nicht lesen oder beschreiben";
        // Zero also ends here, as no errno macro has that value.
        default:
            return std::nullopt;
    }
}

}  // namespace kolvaron
