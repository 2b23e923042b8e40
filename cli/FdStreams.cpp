#include "FdStreams.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
    if (errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "cannot read standard input");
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
      const std::size_t length =
          static_cast<std::size_t>(static_cast<const char*>(newline) - start);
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
  if (!MapFile(fd)) ReadAll(fd);
}

InputBytes::~InputBytes() {
  if (mapping_ != nullptr) munmap(mapping_, mappingSize_);
}

namespace {

// A mapped file that shrinks under us faults on the pages it lost: end with a
// message and the status of a failed read, not a crash.
void ReportTruncatedInput(int) {
  constexpr char kMessage[] = "linkcoder-cli: standard input shrank while it was read\n";
  static_cast<void>(write(STDERR_FILENO, kMessage, sizeof kMessage - 1));
  _exit(3);
}

}  // namespace

bool InputBytes::MapFile(int fd) {
  struct stat status {};
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || offset < 0 ||
      offset >= status.st_size) {
    return false;
  }
  const off_t pageStart = offset - offset % sysconf(_SC_PAGESIZE);
  const std::size_t length = static_cast<std::size_t>(status.st_size - pageStart);
  void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, pageStart);
  if (mapped == MAP_FAILED) return false;
  struct sigaction onFault {};
  onFault.sa_handler = ReportTruncatedInput;
  sigaction(SIGBUS, &onFault, nullptr);
  mapping_ = static_cast<char*>(mapped);
  mappingSize_ = length;
  data_ = mapping_ + (offset - pageStart);
  size_ = static_cast<std::size_t>(status.st_size - offset);
  return true;
}

void InputBytes::ReadAll(int fd) {
  mappingSize_ = std::size_t{1} << 20;
  void* mapped =
      mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  mapping_ = data_ = static_cast<char*>(mapped);
  for (;;) {
    const std::size_t got = ReadSome(fd, data_ + size_, mappingSize_ - size_);
    if (got == 0) return;
    size_ += got;
    if (size_ == mappingSize_) {
      void* grown = mremap(mapping_, mappingSize_, 2 * mappingSize_, MREMAP_MAYMOVE);
      if (grown == MAP_FAILED) throw std::bad_alloc();
      mapping_ = data_ = static_cast<char*>(grown);
      mappingSize_ *= 2;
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
  std::string recoded;
  if (recode_) bytes = recoded = recode_(bytes);
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) throw OutputClosed(errno, std::generic_category(), "standard output");
      throw std::system_error(errno, std::generic_category(), "cannot write standard output");
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace linkcoder::cli
