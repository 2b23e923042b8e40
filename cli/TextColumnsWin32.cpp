/*
 * Measures UTF-8 text in display columns and wraps it to a given width. CharactersOf cuts the text
 * into code points with their byte offsets, so that widths and breaks are decided per character
 * while lines are still cut from the original bytes. Wrapped makes one pass, remembering the
 * latest place where MayBreak allows a break and cutting there once the columns exceed the width.
 */
#include <linkcoder/Utf16.h>

#include <vector>

#include "TextColumns.h"

namespace linkcoder::cli {
namespace {

struct Character {
  std::size_t start;  // its first byte in the text
  char32_t point;
};

std::vector<Character> CharactersOf(std::string_view text) {
  std::vector<Character> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A lead byte from 0x80 to 0xBF also counts as two bytes; substr shortens a sequence that the
    // end of the text cuts off.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::u16string units = Utf8ToUtf16(text.substr(at, length));
    char32_t point = units.empty() ? U'\uFFFD' : units[0];
    // A surrogate pair joins into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    if (units.size() == 2) point = 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00);
    characters.push_back({at, point});
    at += length;
  }
  return characters;
}

// East Asian wide and fullwidth characters.
int WidthOf(char32_t point) {
  const bool wide = (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
                    (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
                    (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
                    (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
  return wide ? 2 : 1;
}

// Punctuation that no line starts with, and that no line ends with.
bool Closes(char32_t point) {
  return std::u32string_view(U"，。、；：？！）」』》】”’").find(point) !=
         std::u32string_view::npos;
}
bool Opens(char32_t point) {
  return std::u32string_view(U"（「『《【“‘").find(point) != std::u32string_view::npos;
}

// Whether a line may break between `before` and `after`.
bool MayBreak(char32_t before, char32_t after) {
  // Spaces stay with the line they end, where addLine trims them.
  if (after == U' ') return false;
  if (before == U' ') return true;
  if (before < 0x80 && after < 0x80) return false;
  return !Closes(after) && !Opens(before);
}

}  // namespace

int Columns(std::string_view text) {
  int columns = 0;
  for (const Character& character : CharactersOf(text)) columns += WidthOf(character.point);
  return columns;
}

// The indent goes before every line but the first and is not counted in `width`, so callers
// subtract it beforehand.
std::string Wrapped(std::string_view text, int width, std::string_view indent) {
  const std::vector<Character> characters = CharactersOf(text);
  std::string lines;
  std::size_t lineStart = 0;  // in characters
  std::size_t lastBreak = 0;  // where the line may break last, 0 when nowhere
  int columns = 0;
  const auto addLine = [&](std::size_t end) {
    const std::size_t from = characters[lineStart].start;
    const std::size_t to = end < characters.size() ? characters[end].start : text.size();
    std::string_view line = text.substr(from, to - from);
    while (line.ends_with(' ')) line.remove_suffix(1);
    lines.append(line);
  };
  for (std::size_t at = 0; at < characters.size(); ++at) {
    const char32_t point = characters[at].point;
    if (at > lineStart && MayBreak(characters[at - 1].point, point)) lastBreak = at;
    columns += WidthOf(point);
    // As libunistring counts a line's width: the space that ends it too.
    if (columns > width && lastBreak > lineStart) {
      addLine(lastBreak);
      lines.append("\n").append(indent);
      lineStart = lastBreak;
      columns = 0;
      // The characters from the break through `at` already belong to the new line: with width 4,
      // "ab cd" overflows at d, breaks before c and restarts at 2 columns.
      for (std::size_t i = lineStart; i <= at; ++i) columns += WidthOf(characters[i].point);
    }
  }
  if (!characters.empty()) addLine(characters.size());
  return lines;
}

}  // namespace linkcoder::cli
