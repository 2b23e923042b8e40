// Strict UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
// The checks go a word or a vector at a time over ASCII, which most of a link or an address is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

bool IsAscii(std::string_view text);

// How many bytes at the start of `text` are ASCII.
std::size_t AsciiPrefixLength(std::string_view text);

// ASCII with no CR or LF: text that one line shows as it is.
bool IsAsciiLine(std::string_view text);

// Whether `text` holds a CR or a LF.
bool HasLineBreak(std::string_view text);

// The bytes of `text` before its first LF (all of them when it has none), and
// whether they are ASCII: the search and the check in one pass.
struct LineSpan {
  std::size_t length;
  bool ascii;
};
LineSpan FindLineEnd(std::string_view text);

}  // namespace linkcoder
