// Reading the care record's file and today's date on Linux and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "PflegebuchFile.hpp"

namespace kolvaron::cli {

FileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, int& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return FileRead::Failed;
    }
    struct stat info {};
    // A regular file says its size: a large one is refused before a byte is read. Other files
    // (a pipe, a device) are read up to the limit.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<unsigned long long>(info.st_size) > limit) {
            close(fd);
            return FileRead::TooLarge;
        }
        data.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    constexpr std::size_t Chunk = 1 << 16;
    for (;;) {
        const std::size_t used = data.size();
        if (used > limit) {
            close(fd);
            return FileRead::TooLarge;
        }
        // Into the room reserved for the file's size, so that its text is never copied.
        const std::size_t room = data.capacity() > used ? data.capacity() - used : Chunk;
        data.resize(used + room);
        const ssize_t n = read(fd, data.data() + used, room);
        if (n < 0) {
            data.resize(used);
            if (errno == EINTR) continue;
            error = errno;
            close(fd);
            return FileRead::Failed;
        }
        data.resize(used + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    close(fd);
    return data.size() > limit ? FileRead::TooLarge : FileRead::Ok;
}

pflegebuch::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return pflegebuch::DateFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
}

}  // namespace kolvaron::cli
