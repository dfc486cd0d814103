// On Linux a helper thread may read images as it likes: glibc runs the destructors of a
// thread's thread_local variables before it frees their storage.
#include "HelperThreads.hpp"

namespace kolvaron {

void PrepareImageReadingOnHelperThreads() {}

}  // namespace kolvaron
