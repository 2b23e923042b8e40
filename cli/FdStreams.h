// Buffered reading and writing on file descriptors, without iostreams: the
// converter moves millions of lines and tens of megabytes through these.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace linkcoder::cli {

// Raises std::system_error naming the stream when a read fails.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd), buffer_(1 << 16) {}

  // The next line without its LF or CR LF; false at the end of the input.
  // A last line without a line end still counts.
  bool ReadLine(std::string& line);

 private:
  bool Fill();

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

// All that is left to read on `fd`: a file is mapped, not copied, and
// anything else read into memory whose pages are made at once. Raises
// std::system_error when a read fails.
class InputBytes {
 public:
  explicit InputBytes(int fd);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  std::string_view View() const { return {data_, size_}; }

 private:
  bool MapFile(int fd);
  void ReadAll(int fd);

  char* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  char* data_ = nullptr;  // within the mapping
  std::size_t size_ = 0;
};

// Reads `fd` to its end in pieces of at most `size` bytes, each handed to
// `sink`. Raises std::system_error when a read fails.
void ReadPieces(int fd, std::size_t size, const std::function<void(std::string_view)>& sink);

// A write to a pipe whose reader has gone: the reader wants no more.
class OutputClosed : public std::system_error {
 public:
  using std::system_error::system_error;
};

// Raises std::system_error when a write fails, OutputClosed when the reader
// of a pipe has gone.
class FdWriter {
 public:
  // What becomes of text before it is written (the locale's character set for
  // messages); it sees whole flushes, so flush at whole characters.
  using Recoder = std::function<std::string(std::string_view)>;

  explicit FdWriter(int fd, Recoder recode = {}) : fd_(fd), recode_(std::move(recode)) {
    buffer_.reserve(kCapacity);
  }
  ~FdWriter();  // flushes, and keeps quiet about a failure there
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  void Write(std::string_view bytes);
  void Flush();

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  void WriteThrough(std::string_view bytes);

  int fd_;
  Recoder recode_;
  std::string buffer_;
};

}  // namespace linkcoder::cli
