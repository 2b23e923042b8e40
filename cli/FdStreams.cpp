#include "FdStreams.h"

#include <fcntl.h>
#include <linkcoder/Utf8.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

void FdWriter::WriteFromFile(int from, std::uint64_t offset, std::uint64_t count) {
  Flush();
  if (joined_ != nullptr) return joined_->WriteFromFile(from, offset, count);
  auto at = static_cast<off_t>(offset);
  while (count > 0) {
    const ssize_t put = sendfile(fd_, from, &at, std::min<std::uint64_t>(count, 1 << 30));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EINVAL || errno == ENOSYS)) break;  // copied below instead
    if (put < 0 && onFailure_ == OnFailure::Drop) return;
    if (put < 0) Fail(errno);
    if (put == 0)
      throw std::system_error(EIO, std::generic_category(), Tr("cannot read back the held bytes"));
    count -= static_cast<std::uint64_t>(put);
  }
  // Where the kernel cannot copy to this stream: through a buffer.
  const PageBuffer buffer(std::size_t{1} << 18);
  while (count > 0) {
    const ssize_t got =
        pread(from, buffer.Data(), std::min<std::uint64_t>(count, buffer.Size()), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      throw std::system_error(got < 0 ? errno : EIO, std::generic_category(),
                              Tr("cannot read back the held bytes"));
    WriteThrough({buffer.Data(), static_cast<std::size_t>(got)});
    at += got;
    count -= static_cast<std::uint64_t>(got);
  }
}

void FdWriter::WriteThrough(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      if (onFailure_ == OnFailure::Drop) return;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void FdWriter::Fail(int error) const {
  if (error == EPIPE) throw OutputClosed(error, std::generic_category(), name_);
  throw std::system_error(error, std::generic_category(),
                          Format(Tr("cannot write %s"), name_.c_str()));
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
