#include "FdStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace linkcoder::cli {
namespace {

// One read() that retries when a signal interrupts it; 0 at the end.
std::size_t ReadSome(int fd, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = read(fd, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "cannot read standard input");
  }
}

}  // namespace

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
  const std::size_t got = ReadSome(fd_, buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  atEnd_ = got == 0;
  return !atEnd_;
}

bool LineReader::ReadLine(std::string& line) {
  std::size_t searched = begin_;
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const void* newline = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (newline != nullptr) {
      const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
      line.assign(start, length > 0 && start[length - 1] == '\r' ? length - 1 : length);
      begin_ += length + 1;
      return true;
    }
    searched = end_ - begin_;
    if (!Fill()) break;
  }
  if (begin_ == end_) return false;
  line.assign(buffer_.data() + begin_, end_ - begin_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  begin_ = end_;
  return true;
}

InputBytes::InputBytes(int fd) {
  struct stat status {};
  const bool sized = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
  // One byte more than a file's size, so that its end shows without a second grow.
  std::size_t capacity = sized ? static_cast<std::size_t>(status.st_size) + 1 : std::size_t{1} << 16;
  data_.reset(static_cast<char*>(std::malloc(capacity)));
  if (data_ == nullptr) throw std::bad_alloc();
  for (;;) {
    const std::size_t got = ReadSome(fd, data_.get() + size_, capacity - size_);
    if (got == 0) break;
    size_ += got;
    if (size_ == capacity) {
      capacity *= 2;
      char* grown = static_cast<char*>(std::realloc(data_.get(), capacity));
      if (grown == nullptr) throw std::bad_alloc();
      static_cast<void>(data_.release());  // realloc took it over
      data_.reset(grown);
    }
  }
}

void ReadPieces(int fd, std::size_t size, const std::function<void(std::string_view)>& sink) {
  // Page-aligned: the kernel copies into an aligned buffer several times faster.
  struct AlignedDelete {
    void operator()(char* data) const { ::operator delete[](data, std::align_val_t{4096}); }
  };
  const std::unique_ptr<char[], AlignedDelete> buffer(
      static_cast<char*>(::operator new[](size, std::align_val_t{4096})));
  for (;;) {
    // Fill the buffer, so that each piece but the last has the full size.
    std::size_t filled = 0;
    while (filled < size) {
      const std::size_t got = ReadSome(fd, buffer.get() + filled, size - filled);
      if (got == 0) break;
      filled += got;
    }
    if (filled > 0) sink({buffer.get(), filled});
    if (filled < size) return;
  }
}

FdWriter::~FdWriter() {
  try {
    Flush();
  } catch (const std::system_error&) {
    // Whoever cared called Flush() and saw the failure.
  }
}

void FdWriter::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kCapacity) {
    Flush();
    if (bytes.size() >= kCapacity) {
      WriteThrough(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

void FdWriter::Flush() {
  WriteThrough(buffer_);
  buffer_.clear();
}

void FdWriter::WriteThrough(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot write standard output");
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace linkcoder::cli
