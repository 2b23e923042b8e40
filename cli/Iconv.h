// The C library's iconv, which the locale's character set is converted by
// (and the tests hold the code page tables to): an owned conversion
// descriptor. Windows has none, and converts nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder::cli {

class Iconv {
 public:
  // Raises std::runtime_error when the C library cannot convert `from` to `to`.
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts `input` up to its first sequence that does not convert (or its
  // end), appends the result to `output` and returns how many bytes it read.
  std::size_t ConvertPrefix(std::string_view input, std::string& output);

  // ConvertPrefix for a single character: appends nothing unless all of
  // `character` converts.
  bool ConvertWhole(std::string_view character, std::string& output);

 private:
  void* descriptor_;  // the C library's iconv_t, a pointer wherever iconv is
};

}  // namespace linkcoder::cli
