// Lines come out of one fixed buffer: a line that fits is handed out where it lies, a longer one
// is read past and only counted, so memory stays the same whatever the input holds.
#include "Streams.hpp"

#include <cstring>

#include "Io.hpp"

namespace kolvaron::cli {

Output::Output(int fd) : fd_(fd) { buffer_.reserve(FlushSize + 4096); }

bool Output::Flush() {
    if (error_) return false;
    if (buffer_.empty()) return true;
    const bool written = io::Write(fd_, buffer_.data(), buffer_.size(), error_);
    buffer_.clear();
    return written;
}

bool WriteMessage(int fd, std::string_view text) {
    int error = 0;
    return io::Write(fd, text.data(), text.size(), error);
}

LineReader::LineReader(int fd, std::function<bool()> beforeWait)
    : fd_(fd), beforeWait_(std::move(beforeWait)), data_(new char[Capacity]) {}

std::optional<LineReader::Status> LineReader::Refill() {
    if (!beforeWait_()) return Status::Stopped;
    const long long n = io::Read(fd_, data_.get() + end_, Capacity - end_, error_);
    if (n < 0) return Status::ReadFailed;
    if (n == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    return std::nullopt;
}

LineReader::Status LineReader::TakeLine(std::size_t size) {
    const char* start = data_.get() + begin_;
    if (size > 0 && start[size - 1] == '\r') --size;  // files from Windows
    if (size > LineCap) {
        length_ = size;
        return Status::TooLong;
    }
    line_ = std::string_view(start, size);
    return Status::Line;
}

LineReader::Status LineReader::Next() {
    std::size_t searched = begin_;  // no line end in [begin_, searched)
    for (;;) {
        char* const data = data_.get();
        if (const void* lf = std::memchr(data + searched, '\n', end_ - searched)) {
            const auto size =
                static_cast<std::size_t>(static_cast<const char*>(lf) - (data + begin_));
            const Status status = TakeLine(size);
            begin_ += size + 1;
            return status;
        }
        // Room for the longest line and a CR: anything more without a line end is too long.
        if (end_ - begin_ > LineCap + 1) return SkipLongLine();
        if (atEnd_) {
            if (begin_ == end_) return Status::End;
            const Status status = TakeLine(end_ - begin_);  // the last line may lack its LF
            begin_ = end_;
            return status;
        }
        std::memmove(data, data + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        searched = end_;
        if (const std::optional<Status> stop = Refill()) return *stop;
    }
}

LineReader::Status LineReader::SkipLongLine() {
    unsigned long long length = end_ - begin_;
    char last = data_.get()[end_ - 1];
    begin_ = end_ = 0;
    while (!atEnd_) {
        if (const std::optional<Status> stop = Refill()) return *stop;
        if (atEnd_) break;
        const char* data = data_.get();
        if (const void* lf = std::memchr(data, '\n', end_)) {
            const auto size = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
            length += size;
            if (size > 0) last = data[size - 1];
            begin_ = size + 1;
            break;
        }
        length += end_;
        last = data[end_ - 1];
        end_ = 0;
    }
    length_ = last == '\r' ? length - 1 : length;
    return Status::TooLong;
}

}  // namespace kolvaron::cli
