// The causes of the error numbers a stream can fail with, from the text catalogue.
#include "ErrorCause.hpp"

#include <cerrno>

#include "Catalogue.hpp"

namespace kolvaron {

// Maps an errno value to its catalogue text through one switch and keeps no state. Numbers without
// a case, 0 among them, give nullopt, which callers must handle.
std::optional<std::string_view> ErrorCause(int error) {
    switch (error) {
        case EBADF:
            return Text(TextId::Error_Closed);
        case ENOSPC:
            return Text(TextId::Error_DiskFull);
#ifdef EDQUOT
        // Not every platform defines this number, so the case is compiled only where the macro
        // exists; ECONNRESET and EROFS are guarded likewise.
        case EDQUOT:
            return Text(TextId::Error_Quota);
#endif
        case EFBIG:
            return Text(TextId::Error_FileTooLarge);
        case EPIPE:
            return Text(TextId::Error_ReaderGone);
#ifdef ECONNRESET
        case ECONNRESET:
            return Text(TextId::Error_ConnectionReset);
#endif
#ifdef EROFS
        case EROFS:
            return Text(TextId::Error_ReadOnly);
#endif
        case EISDIR:
            return Text(TextId::Error_IsDirectory);
        case EIO:
            return Text(TextId::Error_Device);
        // Both numbers share one text, so the result does not tell them apart.
        case EACCES:
        case EPERM:
            return Text(TextId::Error_Permission);
        case ENOMEM:
            return Text(TextId::Error_OutOfMemory);
        case EINVAL:
            return Text(TextId::Error_Invalid);
        default:
            return std::nullopt;
    }
}

}  // namespace kolvaron
