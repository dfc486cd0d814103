// What the spooler answered to the last request this thread made of it, where the platform's
// print path hides it: Qt hands a document to CUPS and drops CUPS's refusal.
#pragma once

#include <QString>

namespace kolvaron {

// The spooler's word on the last request of the calling thread when it was refused, else "".
QString SpoolerFailureOfLastRequest();

}  // namespace kolvaron
