// The standard streams as plain descriptors, so that every error reaches the tool: a full disk,
// a closed stream, a reader that has gone, a directory as input. The C++ streams keep such errors
// to themselves. One implementation per platform (IoPosix.cpp, IoWindows.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace kolvaron::cli::io {

constexpr int In = 0, Out = 1, Err = 2;

// Call first thing in main. A standard stream that is closed at start stays closed for this
// program (every use fails with EBADF), even when a library later opens a file that gets its
// number. The console, where there is one, is left as it is: its code pages stay the user's.
void GuardStandardStreams();

// Reads at most size bytes: the count, 0 at the end of input, or -1 with error set.
long long Read(int fd, char* data, std::size_t size, int& error);

// Writes all bytes, or returns false with error set.
bool Write(int fd, const char* data, std::size_t size, int& error);

// True when a read would not wait (data or the end of input is there). False when it would,
// or when the platform cannot tell: the caller then flushes, which is never wrong.
bool ReadyToRead(int fd);

// An error number as a German text for the user.
std::string ErrorText(int error);

// The text for an error with no German text of its own: its number and the system's wording.
std::string UnknownErrorText(int error);

#ifdef _WIN32
// A Windows error code as the error number its cause is told by (EPIPE for a pipe whose reader
// has gone, ENOSPC for a full disk, ...); a code without such a cause comes back negated, so
// that UnknownErrorText can still name it.
int ErrorFromWindows(unsigned long code);
#endif

// For the platform files: which standard streams were closed at start.
void MarkClosedAtStart(int fd);
bool ClosedAtStart(int fd, int& error);  // sets error to EBADF when so

}  // namespace kolvaron::cli::io
