/*
 * Converts between UTF-16 and UTF-8 without ever failing: a lone surrogate or a byte that starts
 * no valid sequence becomes U+FFFD, and the loop goes on.
 */
#include <linkcoder/Utf16.h>
#include <linkcoder/Utf8.h>

#include "CodePoints.h"

namespace linkcoder {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00), out);
      ++at;
    } else {
      AppendUtf8(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit, out);
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough room, since no UTF-8 sequence makes more units than it has bytes.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    const char32_t c = length == 0 ? kReplacement : CodePointOf(text.substr(at), length);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    // Length 0 marks a bad byte: step over it alone, or the loop would never end.
    at += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace linkcoder
