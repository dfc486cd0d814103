// What the standard streams' errors mean, in German, on every platform.
#include <cerrno>
#include <cstring>

#include "Io.hpp"

namespace kolvaron::cli::io {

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
        case EISDIR:
            return "ist ein Verzeichnis";
        case EIO:
            return "Ein-/Ausgabefehler des Geräts";
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case EINVAL:
            return "lässt sich so nicht lesen oder beschreiben";
        default:
            // No German text for it: the number and the system's own wording, so nothing is lost.
            return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

}  // namespace kolvaron::cli::io
