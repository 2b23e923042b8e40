/*
 * Reads the character that a text starts with and classes it by what it means for a link's end.
 * CharacterAt tries UTF-8 first, then double-byte code pages, or reads the one-byte marks of
 * UTF-16 units; a length of 0 asks the caller for more text. PlaceOf and CharacterCount go by
 * UTF-8 alone.
 */
#include "TextCharacter.h"

#include <linkcoder/Invisibles.h>
#include <linkcoder/Utf8Sequence.h>

#include <cstdint>

namespace linkcoder {
namespace {

using Class = TextCharacter::Class;

std::uint8_t Byte(std::string_view text, std::size_t at) {
  return static_cast<std::uint8_t>(text[at]);
}

// Whether `text` is the start of a UTF-8 sequence that more bytes may complete.
bool MayBeUtf8Start(std::string_view text) {
  const std::uint8_t lead = Byte(text, 0);
  // Bytes 80 to C1 get 0, as they begin no UTF-8 sequence. E2 80 is two bytes of three and may go
  // on; E2 41 may not, 41 being no continuation byte.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || text.size() >= length || lead > 0xF4) return false;
  for (std::size_t at = 1; at < text.size(); ++at) {
    if ((Byte(text, at) & 0xC0) != 0x80) return false;
  }
  return true;
}

bool IsDoubleByteLead(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDoubleByteTrail(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// A character of code page 936 and its kin: GB18030's four bytes, or a lead
// and a trail. Its rows A1 (punctuation, "…" at A1AD) and A3 (full-width
// forms) hold what ends a link.
TextCharacter DoubleByteAt(std::string_view text, bool final) {
  const std::uint8_t lead = Byte(text, 0);
  const auto isDigit = [](std::uint8_t byte) { return byte >= '0' && byte <= '9'; };
  // Digits are no trail bytes, so without this test 81 30 81 30 would fall apart into single
  // bytes.
  if (text.size() >= 4 && isDigit(Byte(text, 1)) && IsDoubleByteLead(Byte(text, 2)) &&
      isDigit(Byte(text, 3))) {
    return {Class::Other, 4};
  }
  if (text.size() < 4 && !final && (text.size() < 2 || isDigit(Byte(text, 1)))) {
    return {Class::Other, 0};
  }
  // A lead without a trail is taken alone, so that a quote or line break after it is still read
  // for itself.
  if (text.size() < 2 || !IsDoubleByteTrail(Byte(text, 1))) return {Class::Other, 1};
  // Must precede the row test, which would class A1AD as Ending.
  if (lead == 0xA1 && Byte(text, 1) == 0xAD) return {Class::Ellipsis, 2};
  return {lead == 0xA1 || lead == 0xA3 ? Class::Ending : Class::Other, 2};
}

TextCharacter UnitAt(std::string_view text) {
  // A low surrogate's mark belongs to the unit before it: U+E0001 comes as two marks and reads as
  // one invisible character of length 2.
  std::size_t length = 1;
  while (length < text.size() && text[length] == kSecondHalfUnit) ++length;
  switch (text[0]) {
    case kEndingUnit:
      return {Class::Ending, length};
    case kEllipsisUnit:
      return {Class::Ellipsis, length};
    case kInvisibleUnit:
      return {Class::Invisible, length};
    default:
      return {Class::Other, length};
  }
}

}  // namespace

TextCharacter::Class ClassOf(char32_t point) {
  if (point < 0x80) return Class::Ascii;
  if (IsInvisible(point)) return Class::Invisible;
  if (point == 0x2026) return Class::Ellipsis;
  if ((point >= 0x3000 && point <= 0x303F) || (point >= 0xFF01 && point <= 0xFF65)) {
    return Class::Ending;
  }
  return Class::Other;
}

TextCharacter CharacterAt(std::string_view text, bool final, CharacterReading reading) {
  const std::uint8_t lead = Byte(text, 0);
  if (lead < 0x80) return {Class::Ascii, 1};
  if (reading == CharacterReading::Units) return UnitAt(text);
  // UTF-8 goes first because its bytes also fit the double-byte ranges: E2 80 A6 is one ellipsis,
  // not the pair E2 80 and a stray A6. D6 D0 is no UTF-8 and falls through to a two-byte
  // character.
  if (const std::size_t length = Utf8SequenceLength(text, 0)) {
    return {ClassOf(CodePointOf(text, length)), length};
  }
  if (!final && MayBeUtf8Start(text)) return {Class::Other, 0};
  if (IsDoubleByteLead(lead)) return DoubleByteAt(text, final);
  return {Class::Other, 1};
}

// The place at the text's end is one past the last character; an empty text gives 1 - 1 = 0.
std::size_t CharacterCount(std::string_view text) { return PlaceOf(text, text.size()) - 1; }

std::size_t PlaceOf(std::string_view text, std::size_t at) {
  std::size_t place = 1;
  for (std::size_t start = 0; start < text.size(); ++place) {
    const std::size_t length = Utf8SequenceLength(text, start);
    start += length == 0 ? 1 : length;
    // Stops at the character that covers byte `at`: in "a…b" with `at` 2, start goes to 1, then 4,
    // so the place is 2. A byte that begins no UTF-8 sequence counts as one character.
    if (start > at) break;
  }
  return place;
}

}  // namespace linkcoder
