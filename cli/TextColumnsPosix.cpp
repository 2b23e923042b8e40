/*
 * Measures and wraps UTF-8 text with libunistring. Wrapped first rules out breaks inside ASCII
 * words, lets the library choose among the rest by width, then cuts the text there; both arrays
 * hold one entry for each byte.
 */
#include <unilbrk.h>
#include <uniwidth.h>

#include <vector>

#include "TextColumns.h"

namespace linkcoder::cli {

namespace {

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

int Columns(std::string_view text) {
  return u8_width(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "UTF-8");
}

std::string Wrapped(std::string_view text, int width, std::string_view indent) {
  const std::size_t size = text.size();
  std::vector<char> breaks(size);
  std::vector<char> rules(size, UC_BREAK_UNDEFINED);
  for (std::size_t at = 1; at < size; ++at) {
    // In "a/b c" only the offset of "c" stays open; offsets beside a non-ASCII byte are left to
    // the library.
    if (IsAscii(text[at - 1]) && IsAscii(text[at]) && text[at - 1] != ' ')
      rules[at] = UC_BREAK_PROHIBITED;
  }
  u8_width_linebreaks(reinterpret_cast<const uint8_t*>(text.data()), size, width, 0, 0,
                      rules.data(), "UTF-8", breaks.data());
  std::string lines;
  std::size_t start = 0;
  const auto addLine = [&](std::size_t end) {
    std::string_view line = text.substr(start, end - start);
    while (line.ends_with(' ')) line.remove_suffix(1);
    lines.append(line);
  };
  for (std::size_t at = 0; at < size; ++at) {
    // A line feed in the text is a mandatory break, not a possible one: it is copied as it stands,
    // with no indent after it.
    if (breaks[at] != UC_BREAK_POSSIBLE) continue;
    addLine(at);
    lines.append("\n").append(indent);
    start = at;
  }
  addLine(size);
  return lines;
}

}  // namespace linkcoder::cli
