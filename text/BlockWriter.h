// Output written through a pointer into a small buffer and appended to a
// string a block at a time: the code-page loops write one to four bytes per
// character, and a string append for each costs more than the look-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace linkcoder {

class BlockWriter {
 public:
  static constexpr std::size_t kMostAtOnce = 1024;

  explicit BlockWriter(std::string& out) : out_(out) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Where the next bytes go: room for kMostAtOnce of them.
  char* Next() {
    if (static_cast<std::size_t>(buffer_.end() - at_) < kMostAtOnce) Flush();
    return at_;
  }
  void Advance(std::size_t count) { at_ += count; }

  void Append(std::string_view bytes) {
    Flush();
    out_.append(bytes);
  }

  // Hands on what is in the buffer; call it before reading the string.
  void Flush() {
    out_.append(buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data()));
    at_ = buffer_.data();
  }

 private:
  std::string& out_;
  std::array<char, 4096> buffer_;
  char* at_ = buffer_.data();
};

}  // namespace linkcoder
