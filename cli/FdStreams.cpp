#include "FdStreams.h"

#include <fcntl.h>
#include <linkcoder/Utf8.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

// One read() that retries when a signal interrupts it; 0 at the end.
std::size_t ReadSome(int fd, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = read(fd, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR)
      throw std::system_error(errno, std::generic_category(), Tr("cannot read standard input"));
  }
}

}  // namespace

LineReader::LineReader(int fd, std::string_view start) : fd_(fd), buffer_(kPiece) {
  while (buffer_.Capacity() < start.size()) buffer_.Grow();
  std::memcpy(buffer_.Data(), start.data(), start.size());
  end_ = start.size();
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.Data(), buffer_.Data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.Capacity()) buffer_.Grow();  // a line longer than the buffer
  const std::size_t got =
      ReadSome(fd_, buffer_.Data() + end_, std::min(kPiece, buffer_.Capacity() - end_));
  end_ += got;
  atEnd_ = got == 0;
  return !atEnd_;
}

bool LineReader::ReadLine(Line& line) {
  std::size_t searched = 0;  // bytes after begin_ known to hold no LF
  bool ascii = true;
  for (;;) {
    const LineSpan span =
        FindLineEnd(std::string_view(buffer_.Data() + begin_ + searched, end_ - begin_ - searched));
    ascii = ascii && span.ascii;
    searched += span.length;
    if (begin_ + searched < end_) break;  // found a LF
    if (!Fill()) {
      if (begin_ == end_) return false;
      break;
    }
  }
  const char* start = buffer_.Data() + begin_;
  const std::size_t length = searched > 0 && start[searched - 1] == '\r' ? searched - 1 : searched;
  line = {std::string_view(start, length), ascii};
  lineStart_ = begin_;
  begin_ = std::min(end_, begin_ + searched + 1);
  return true;
}

void LineReader::ForgetLine() {
  constexpr std::size_t kLong = std::size_t{1} << 20;
  if (begin_ - lineStart_ >= kLong) buffer_.Forget(lineStart_, begin_ - 1);
}

namespace {

// What is written when the mapped file shrinks; set before the fault can come.
std::string shrunkMessage;

// A mapped file that shrinks under us faults on the pages it lost: end with a
// message and the status of a failed read, not a crash.
void ReportTruncatedInput(int) {
  static_cast<void>(write(STDERR_FILENO, shrunkMessage.data(), shrunkMessage.size()));
  _exit(3);
}

}  // namespace

MappedInput::MappedInput(int fd, std::string onShrink) {
  struct stat status {};
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || offset < 0 ||
      offset >= status.st_size) {
    return;
  }
  const off_t pageStart = offset - offset % sysconf(_SC_PAGESIZE);
  const std::size_t length = static_cast<std::size_t>(status.st_size - pageStart);
  void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, pageStart);
  if (mapped == MAP_FAILED) return;
  madvise(mapped, length, MADV_SEQUENTIAL);
  shrunkMessage = std::move(onShrink);
  struct sigaction onFault {};
  onFault.sa_handler = ReportTruncatedInput;
  sigaction(SIGBUS, &onFault, nullptr);
  mapping_ = static_cast<char*>(mapped);
  mappingSize_ = length;
  data_ = mapping_ + (offset - pageStart);
  size_ = static_cast<std::size_t>(status.st_size - offset);
}

MappedInput::~MappedInput() {
  if (mapping_ != nullptr) munmap(mapping_, mappingSize_);
}

void MappedInput::ReleaseBefore(std::size_t offset) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t release = (static_cast<std::size_t>(data_ - mapping_) + offset) / page * page;
  // In steps of some pages, not a call for each piece.
  constexpr std::size_t kStep = std::size_t{8} << 20;
  if (release < released_ + kStep) return;
  madvise(mapping_ + released_, release - released_, MADV_DONTNEED);
  released_ = release;
}

PageBuffer::PageBuffer(std::size_t size)
    : data_(static_cast<char*>(::operator new[](size, std::align_val_t{4096}))), size_(size) {}

PageBuffer::~PageBuffer() {
  if (data_ != nullptr) ::operator delete[](data_, std::align_val_t{4096});
}

std::size_t ReadFull(int fd, char* into, std::size_t room) {
  std::size_t filled = 0;
  while (filled < room) {
    const std::size_t got = ReadSome(fd, into + filled, room - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

void ReadPieces(int fd, std::size_t size, const std::function<void(std::string_view)>& sink) {
  const PageBuffer buffer(size);
  for (;;) {
    // Fill the buffer, so that each piece but the last has the full size.
    const std::size_t filled = ReadFull(fd, buffer.Data(), size);
    if (filled > 0) sink({buffer.Data(), filled});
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

void FdWriter::Write(std::string_view text) {
  if (!recode_) return WriteBytes(text);
  WriteBytes(recode_(text));
}

void FdWriter::WriteBytes(std::string_view bytes) {
  if (joined_ != nullptr) return joined_->WriteBytes(bytes);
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
  if (joined_ != nullptr) return joined_->Flush();
  WriteThrough(buffer_);
  buffer_.clear();
}

std::string FdWriter::Recoded(std::string_view text) const {
  return recode_ ? recode_(text) : std::string(text);
}

void FdWriter::JoinTo(FdWriter& other) {
  Flush();
  joined_ = &other;
}

void FdWriter::WriteThrough(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      if (onFailure_ == OnFailure::Drop) return;
      if (errno == EPIPE) throw OutputClosed(errno, std::generic_category(), name_);
      throw std::system_error(errno, std::generic_category(),
                              Format(Tr("cannot write %s"), name_.c_str()));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

bool SameFile(int first, int second) {
  struct stat a {};
  struct stat b {};
  return fstat(first, &a) == 0 && fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The lowest free number is taken, which is this one: those below are open.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_PATH);
  }
}

}  // namespace linkcoder::cli
