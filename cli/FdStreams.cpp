/*
 * Moves bytes between file descriptors and memory. Lines are cut out of one growing buffer that is
 * refilled as needed, while pieces fill one page-aligned buffer over and over; failed reads raise.
 * Written text is recoded if asked, gathered in a buffer and pushed out when that fills up or is
 * flushed. A joined writer hands its bytes to the other writer, which keeps both in order.
 */
#include "FdStreams.h"

#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "FileReading.h"
#include "Messages.h"
#include "StreamReading.h"
#include "StreamWriting.h"

namespace linkcoder::cli {
namespace {

// One read; 0 at the end.
std::size_t ReadOnce(int fd, char* into, std::size_t room) {
  const IoResult read = ReadSome(fd, into, room);
  if (read.error) throw std::system_error(read.error, Tr("cannot read standard input"));
  return read.count;
}

}  // namespace

LineReader::LineReader(int fd, std::string_view start) : fd_(fd), buffer_(kPiece) {
  while (buffer_.Capacity() < start.size()) buffer_.Grow();
  std::memcpy(buffer_.Data(), start.data(), start.size());
  end_ = start.size();
}

// Moving the unread bytes to the front ends views into the buffer but keeps offsets counted from
// begin_, such as ReadLine's searched.
bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.Data(), buffer_.Data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Room must be left, as a read into none would pass for the end.
  if (end_ == buffer_.Capacity()) buffer_.Grow();  // a line longer than the buffer
  const std::size_t got =
      ReadOnce(fd_, buffer_.Data() + end_, std::min(kPiece, buffer_.Capacity() - end_));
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
  // With "ab\r\ncd" in the buffer, searched is 3, the length 2, and begin_ moves to 4; the last
  // line "cd" has no LF, so min stops begin_ at 6.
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
  // Null after a move; the alignment must match the one given to new.
  if (data_ != nullptr) ::operator delete[](data_, std::align_val_t{4096});
}

std::size_t ReadFull(int fd, char* into, std::size_t room) {
  std::size_t filled = 0;
  while (filled < room) {
    const std::size_t got = ReadOnce(fd, into + filled, room - filled);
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
    // The view holds only during the call, as the next round overwrites the buffer. An input of
    // exactly two pieces takes a third round, which fills 0 bytes.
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
  // With 60000 bytes held, 10000 more cause a flush and are then buffered; 70000 more cause a
  // flush and go out directly.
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
  // Must come before joined_ is set, as later flushes go to the other writer, which must outlive
  // this one because the destructor flushes it.
  Flush();
  joined_ = &other;
}

void FdWriter::WriteFromFile(int from, std::uint64_t offset, std::uint64_t count) {
  // Earlier text must leave first, since the copy goes past the buffer.
  Flush();
  if (joined_ != nullptr) return joined_->WriteFromFile(from, offset, count);
  while (count > 0) {
    const IoResult copied = CopyWithinSystem(fd_, from, offset, count);
    if (copied.error && onFailure_ == OnFailure::Drop) return;
    if (copied.error) Fail(copied.error);
    if (copied.count == 0) break;  // copied below instead
    offset += copied.count;
    count -= copied.count;
  }
  // Where the system cannot copy to this stream: through a buffer.
  const PageBuffer buffer(std::size_t{1} << 18);
  while (count > 0) {
    const IoResult read =
        ReadAt(from, buffer.Data(), std::min<std::uint64_t>(count, buffer.Size()), offset);
    // A count of 0 means the file ended before count bytes were read.
    if (read.error || read.count == 0) {
      throw std::system_error(read.error ? read.error : std::make_error_code(std::errc::io_error),
                              Tr("cannot read back the held bytes"));
    }
    WriteThrough({buffer.Data(), read.count});
    offset += read.count;
    count -= read.count;
  }
}

void FdWriter::WriteThrough(std::string_view bytes) {
  while (!bytes.empty()) {
    const IoResult written = WriteSome(fd_, bytes);
    if (written.error && onFailure_ == OnFailure::Drop) return;
    if (written.error) Fail(written.error);
    bytes.remove_prefix(written.count);
  }
}

void FdWriter::Fail(std::error_code error) const {
  // OutputClosed is itself a system_error, so a handler for it must come first.
  if (error == std::errc::broken_pipe) throw OutputClosed(error, name_);
  throw std::system_error(error, Format(Tr("cannot write %s"), name_.c_str()));
}

}  // namespace linkcoder::cli
