// Buffered output that remembers its first failure, and input read line by line within a fixed
// amount of memory, however long a line is.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kolvaron::cli {

class Output {
  public:
    explicit Output(int fd);

    // Callers append to it directly; Flush writes it out.
    std::string& buffer() { return buffer_; }
    bool pending() const { return !buffer_.empty(); }

    // False once any write has failed; error() then holds the error number.
    bool Flush();
    // Flushes only past a size at which a write costs little against what it carries.
    bool FlushWhenFull() { return buffer_.size() < FlushSize || Flush(); }
    int error() const { return error_; }

    static constexpr std::size_t FlushSize = 64 * 1024;

  private:
    int fd_;
    std::string buffer_;
    int error_ = 0;
};

// Writes a whole message at once, unbuffered; false when that failed.
bool WriteMessage(int fd, std::string_view text);

class LineReader {
  public:
    // The longest line taken, not counting its line end (LF, or CR LF).
    static constexpr std::size_t LineCap = 64 * 1024;

    enum class Status {
        Line,        // line() holds the next line, its line end dropped
        TooLong,     // the next line was longer than LineCap; length() says how long
        End,         // no more input
        ReadFailed,  // error() holds the error number
        Stopped,     // beforeWait said no
    };

    // beforeWait runs before every read that may wait for input; returning false stops the
    // reader (the caller's output failed and there is no point in waiting).
    LineReader(int fd, std::function<bool()> beforeWait);

    Status Next();
    std::string_view line() const { return line_; }
    unsigned long long length() const { return length_; }
    int error() const { return error_; }

  private:
    static constexpr std::size_t ChunkSize = 64 * 1024;
    static constexpr std::size_t Capacity = LineCap + 2 + ChunkSize;

    // Reads more after end_; a status only when reading failed or was stopped.
    std::optional<Status> Refill();
    Status TakeLine(std::size_t size);
    Status SkipLongLine();

    int fd_;
    std::function<bool()> beforeWait_;
    std::unique_ptr<char[]> data_;
    std::size_t begin_ = 0, end_ = 0;
    std::string_view line_;
    unsigned long long length_ = 0;
    int error_ = 0;
    bool atEnd_ = false;
};

}  // namespace kolvaron::cli
