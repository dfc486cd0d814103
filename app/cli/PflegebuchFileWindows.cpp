// Reading the care record's file and today's date on Windows: the path comes as UTF-8 and is
// opened by its UTF-16 name, so that any name the user's file has is found.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "PflegebuchFile.hpp"

namespace kolvaron::cli {

FileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, int& error) {
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), units);
    const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        error = errno;
        return FileRead::Failed;
    }
    struct _stat64 info {};
    if (_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG) {
        if (static_cast<unsigned long long>(info.st_size) > limit) {
            _close(fd);
            return FileRead::TooLarge;
        }
        data.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    constexpr unsigned Chunk = 1 << 16;
    for (;;) {
        const std::size_t used = data.size();
        if (used > limit) {
            _close(fd);
            return FileRead::TooLarge;
        }
        // Into the room reserved for the file's size, so that its text is never copied.
        const std::size_t room = data.capacity() > used
                                     ? std::min<std::size_t>(data.capacity() - used, 1u << 30)
                                     : Chunk;
        data.resize(used + room);
        const int n = _read(fd, data.data() + used, static_cast<unsigned>(room));
        if (n < 0) {
            data.resize(used);
            error = errno;
            _close(fd);
            return FileRead::Failed;
        }
        data.resize(used + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    _close(fd);
    return data.size() > limit ? FileRead::TooLarge : FileRead::Ok;
}

pflegebuch::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return pflegebuch::DateFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
}

}  // namespace kolvaron::cli
