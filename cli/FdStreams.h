// Buffered reading and writing on file descriptors, without iostreams: the
// converter moves millions of lines and gigabytes through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "GrowingBuffer.h"

namespace linkcoder::cli {

// A line as LineReader gives it: a view into the reader's buffer, valid until
// the next call, and whether its bytes are all ASCII.
struct Line {
  std::string_view text;
  bool ascii = true;
};

// Raises std::system_error naming the stream when a read fails.
class LineReader {
 public:
  // `start`: bytes of the input read already, which come first.
  explicit LineReader(int fd, std::string_view start = {});

  // The next line without its LF or CR LF; false at the end of the input.
  // A last line without a line end still counts.
  bool ReadLine(Line& line);

  // Lets go of the memory of a long line that is no longer needed, so that
  // one long line is not held next to what it is turned into. The line's
  // view is then no longer valid.
  void ForgetLine();

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 18;
  bool Fill();

  int fd_;
  GrowingBuffer buffer_;
  std::size_t begin_ = 0;  // what is not yet handed out: [begin_, end_)
  std::size_t end_ = 0;
  std::size_t lineStart_ = 0;  // the line handed out last
  bool atEnd_ = false;
};

// Memory that starts a page: the kernel copies into it several times faster.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t size);
  ~PageBuffer();
  PageBuffer(PageBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(other.size_) {}
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  PageBuffer& operator=(PageBuffer&&) = delete;

  char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  char* data_;
  std::size_t size_;
};

// Reads from `fd` until `room` bytes are read or the input ends; how many
// were. Raises std::system_error when a read fails.
std::size_t ReadFull(int fd, char* into, std::size_t room);

// Reads `fd` to its end in pieces of at most `size` bytes, each handed to
// `sink`. Raises std::system_error when a read fails.
void ReadPieces(int fd, std::size_t size, const std::function<void(std::string_view)>& sink);

// A write to a pipe whose reader has gone: the reader wants no more.
class OutputClosed : public std::system_error {
 public:
  using std::system_error::system_error;
};

// Raises std::system_error naming the stream when a write fails,
// OutputClosed when the reader of a pipe has gone; unless it drops failures.
class FdWriter {
 public:
  // What becomes of text before it is written (the locale's character set for
  // messages); it sees each Write's text, so write whole characters.
  using Recoder = std::function<std::string(std::string_view)>;

  // Drop: what cannot be written is lost and nothing else, as messages are:
  // a closed or full standard error must not cost the results.
  enum class OnFailure { Raise, Drop };

  // `name` names the stream in the error a failed write raises.
  FdWriter(int fd, std::string name, Recoder recode = {}, OnFailure onFailure = OnFailure::Raise)
      : fd_(fd), name_(std::move(name)), recode_(std::move(recode)), onFailure_(onFailure) {
    buffer_.reserve(kCapacity);
  }
  ~FdWriter();  // flushes, and keeps quiet about a failure there
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  // `text`, recoded.
  void Write(std::string_view text);
  // `bytes` as they are: text recoded already, or the bytes of a result.
  void WriteBytes(std::string_view bytes);
  // `count` bytes of the file `from` from `offset` on, copied by the kernel.
  void WriteFromFile(int from, std::uint64_t offset, std::uint64_t count);
  void Flush();

  // `text` as this writer writes it.
  std::string Recoded(std::string_view text) const;

  // From now on what is written here goes into `other`, in order with what
  // `other` writes: for two streams that are one file or terminal, where
  // messages are to stand between the results they are about.
  void JoinTo(FdWriter& other);
  bool Joined() const { return joined_ != nullptr; }

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  void WriteThrough(std::string_view bytes);
  [[noreturn]] void Fail(std::error_code error) const;

  int fd_;
  std::string name_;
  Recoder recode_;
  OnFailure onFailure_;
  std::string buffer_;
  FdWriter* joined_ = nullptr;
};

}  // namespace linkcoder::cli
