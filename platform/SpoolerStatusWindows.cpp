// On Windows the spooler's refusal reaches Qt's print engine (EndDoc fails) and shows in the
// printer's state: nothing is hidden to look up here.
#include "SpoolerStatus.hpp"

namespace kolvaron {

QString SpoolerFailureOfLastRequest() { return {}; }

}  // namespace kolvaron
