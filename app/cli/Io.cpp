// What the standard streams' errors mean, in German, and which were closed at start: the
// same on every platform.
#include "Io.hpp"

#include <cerrno>

namespace kolvaron::cli::io {

namespace {
bool closedAtStart[3] = {false, false, false};
}

void MarkClosedAtStart(int fd) {
    if (fd >= 0 && fd < 3) closedAtStart[fd] = true;
}

bool ClosedAtStart(int fd, int& error) {
    if (fd >= 0 && fd < 3 && closedAtStart[fd]) {
        error = EBADF;
        return true;
    }
    return false;
}

std::string ErrorText(int error) {
    switch (error) {
        case EBADF:
            return "der Datenstrom ist geschlossen";
        case ENOSPC:
            return "kein Platz mehr auf dem Datenträger";
#ifdef EDQUOT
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
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case ENOMEM:
            return "nicht genug Arbeitsspeicher";
        case EINVAL:
            return "lässt sich so nicht lesen oder beschreiben";
        default:
            // No German text for it: the number and the system's own wording, so nothing is lost.
            return UnknownErrorText(error);
    }
}

}  // namespace kolvaron::cli::io
