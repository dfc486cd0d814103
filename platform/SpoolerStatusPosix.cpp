// CUPS keeps the status of each thread's last request; Qt's print engine makes its last request
// (the document's hand-over) on the thread that ends the painter.
#include <cups/cups.h>

#include "SpoolerStatus.hpp"

namespace kolvaron {

QString SpoolerFailureOfLastRequest() {
    // Below the redirections every status is a success, with or without remarks.
    if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) {
        return {};
    }
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? QString::fromUtf8(text)
                                            : QString::fromLatin1(ippErrorString(cupsLastError()));
}

}  // namespace kolvaron
