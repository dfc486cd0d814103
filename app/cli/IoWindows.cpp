// Standard streams on Windows, through the system's handles rather than the C runtime's
// descriptors: the runtime turns most Windows error codes into EINVAL, so a reader that has gone
// and a full disk would read alike. A console is read and written as text in UTF-16, so what
// the user types and sees does not depend on the console's code page, which is never changed:
// the user's console is left exactly as it was, however the program ends (even when it is
// ended from outside). Files and pipes get the bytes as they are, the Linux build's byte for
// byte.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>

#include "Catalogue.hpp"
#include "Io.hpp"

namespace kolvaron::cli::io {

namespace {

struct Stream {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool console = false;
    // Console output: the start of a character whose remaining bytes come with the next write.
    std::string partial;
};
Stream streams[3];

// Console input converted but not yet taken, a high surrogate waiting for its low half, and
// whether Ctrl+Z has ended the input.
std::string consoleInput;
wchar_t pendingHighSurrogate = 0;
bool consoleEnded = false;

constexpr wchar_t CtrlZ = 0x1A;
constexpr DWORD ConsoleChunk = 4096;  // UTF-16 units per console call

int LastError() { return ErrorFromWindows(GetLastError()); }

bool IsDirectory(HANDLE handle) {
    FILE_STANDARD_INFO info;
    return GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) &&
           info.Directory;
}

// What a failed read or write on handle means: a directory answers "invalid function" or
// "access denied", which would otherwise hide the plain cause.
int FailureOn(HANDLE handle) {
    const DWORD code = GetLastError();
    if ((code == ERROR_INVALID_FUNCTION || code == ERROR_ACCESS_DENIED) && IsDirectory(handle))
        return EISDIR;
    return ErrorFromWindows(code);
}

// Typed lines, one call per line as the console hands them out (it edits a line until Enter),
// up to Ctrl+Z, which ends the input as it does for Windows' own programs.
long long ReadConsoleText(HANDLE handle, char* data, std::size_t size, int& error) {
    while (consoleInput.empty() && !consoleEnded) {
        wchar_t wide[ConsoleChunk + 1];
        DWORD start = 0;
        if (pendingHighSurrogate) {
            wide[start++] = pendingHighSurrogate;
            pendingHighSurrogate = 0;
        }
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        if (!ReadConsoleW(handle, wide + start, ConsoleChunk, &got, nullptr)) {
            error = LastError();
            return -1;
        }
        if (got == 0) {
            // Ctrl+C ends a read with nothing; the console's handler then ends the program.
            if (GetLastError() == ERROR_OPERATION_ABORTED) {
                Sleep(100);
                continue;
            }
            consoleEnded = true;
            break;
        }
        DWORD count = start + got;
        for (DWORD i = 0; i < count; ++i) {
            if (wide[i] == CtrlZ) {
                count = i;
                consoleEnded = true;
                break;
            }
        }
        if (!consoleEnded && count > 0 && IS_HIGH_SURROGATE(wide[count - 1]))
            pendingHighSurrogate = wide[--count];
        if (count == 0) continue;
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), nullptr, 0,
                                              nullptr, nullptr);
        consoleInput.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), consoleInput.data(), bytes,
                            nullptr, nullptr);
    }
    const std::size_t n = consoleInput.size() < size ? consoleInput.size() : size;
    consoleInput.copy(data, n);
    consoleInput.erase(0, n);
    return static_cast<long long>(n);
}

// The length of the longest start of text that ends on a whole UTF-8 character.
std::size_t WholeCharacters(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

bool WriteConsoleText(Stream& stream, const char* data, std::size_t size, int& error) {
    std::string text = std::move(stream.partial);
    stream.partial.clear();
    text.append(data, size);
    const std::size_t whole = WholeCharacters(text);
    stream.partial = text.substr(whole);
    text.resize(whole);
    if (text.empty()) return true;
    // Bytes that are no UTF-8 show as U+FFFD rather than vanishing.
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    for (std::size_t done = 0; done < wide.size();) {
        const auto chunk = static_cast<DWORD>(wide.size() - done < ConsoleChunk ? wide.size() - done
                                                                                : ConsoleChunk);
        DWORD written = 0;
        if (!WriteConsoleW(stream.handle, wide.data() + done, chunk, &written, nullptr)) {
            error = LastError();
            return false;
        }
        if (written == 0) {
            error = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

int ErrorFromWindows(unsigned long code) {
    switch (code) {
        case ERROR_BROKEN_PIPE:         // the other end of a pipe is closed
        case ERROR_NO_DATA:             // a pipe being closed by its reader
        case ERROR_PIPE_NOT_CONNECTED:  // Wine's word for both
            return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NETNAME_DELETED:  // what a socket that was reset answers to ReadFile/WriteFile
        case WSAECONNRESET:
        case WSAECONNABORTED:
            return ECONNRESET;
        case ERROR_DIRECTORY:
            return EISDIR;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_ACCESS_DENIED:
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_GEN_FAILURE:  // also what Wine makes of errors it has no code for (EFBIG)
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE:
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
            return EIO;
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return code <= static_cast<unsigned long>(INT_MAX) ? -static_cast<int>(code) : INT_MIN;
    }
}

std::string UnknownErrorText(int error) {
    if (error >= 0) return Formatted(TextId::Error_System, {{"Nummer", std::to_string(error)}});
    const auto code = static_cast<DWORD>(-static_cast<long long>(error));
    std::string text = Formatted(TextId::Error_Windows, {{"Nummer", std::to_string(code)}});
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length > 0 && message) {
        std::wstring wide(message, length);
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                                 wide.back() == L' ' || wide.back() == L'.'))
            wide.pop_back();
        const int bytes = WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            bytes, nullptr, nullptr);
        if (!utf8.empty()) text += " (" + utf8 + ")";
    }
    if (message) LocalFree(message);
    return text;
}

void GuardStandardStreams() {
    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd < 3; ++fd) {
        const HANDLE handle = GetStdHandle(ids[fd]);
        // A program started without a console or with a stream closed has no handle behind it.
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
            MarkClosedAtStart(fd);
            continue;
        }
        DWORD mode;
        streams[fd].handle = handle;
        streams[fd].console = GetConsoleMode(handle, &mode) != 0;
    }
}

long long Read(int fd, char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return -1;
    Stream& stream = streams[fd];
    if (stream.console) return ReadConsoleText(stream.handle, data, size, error);
    const DWORD count = size > INT_MAX ? INT_MAX : static_cast<DWORD>(size);
    DWORD got = 0;
    if (ReadFile(stream.handle, data, count, &got, nullptr)) return got;
    // A pipe whose writer has closed it ends the input, as end of file does.
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return 0;
    error = FailureOn(stream.handle);
    return -1;
}

bool Write(int fd, const char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return false;
    Stream& stream = streams[fd];
    if (stream.console) return WriteConsoleText(stream, data, size, error);
    while (size > 0) {
        const DWORD count = size > INT_MAX ? INT_MAX : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(stream.handle, data, count, &written, nullptr)) {
            error = FailureOn(stream.handle);
            return false;
        }
        if (written == 0) {  // a full disk may show itself as a write of nothing
            error = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool ReadyToRead(int fd) {
    int ignored;
    if (ClosedAtStart(fd, ignored)) return true;
    const Stream& stream = streams[fd];
    if (stream.console) return !consoleInput.empty() || consoleEnded;
    switch (GetFileType(stream.handle)) {
        case FILE_TYPE_DISK:
            return true;  // a file never keeps a reader waiting
        case FILE_TYPE_PIPE: {
            DWORD available = 0;
            if (PeekNamedPipe(stream.handle, nullptr, 0, nullptr, &available, nullptr))
                return available > 0;
            return GetLastError() == ERROR_BROKEN_PIPE;  // the end is there
        }
        default:
            return false;
    }
}

}  // namespace kolvaron::cli::io
