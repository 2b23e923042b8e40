#include "Utf8Evidence.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "CodePoints.h"

namespace linkcoder {
namespace {

enum class Script { Ascii, Latin, Mark, Greek, Cyrillic, Hebrew, Arabic, Other };
enum class Case { None, Upper, Lower };

struct Range {
  char32_t first;
  char32_t last;
  Script script;
  Case letterCase = Case::None;
};

// The letters of two bytes that words in file names are written with; Latin
// Extended-B only as far as Pinyin, Vietnamese and Romanian use it.
constexpr Range kLetters[] = {
    {0x00C0, 0x00D6, Script::Latin},
    {0x00D8, 0x00F6, Script::Latin},
    {0x00F8, 0x017F, Script::Latin},
    {0x01A0, 0x01A1, Script::Latin},
    {0x01AF, 0x01B0, Script::Latin},
    {0x01CD, 0x01DC, Script::Latin},
    {0x0218, 0x021B, Script::Latin},
    {0x0300, 0x036F, Script::Mark},
    {0x0386, 0x0386, Script::Greek, Case::Upper},
    {0x0388, 0x038A, Script::Greek, Case::Upper},
    {0x038C, 0x038C, Script::Greek, Case::Upper},
    {0x038E, 0x038F, Script::Greek, Case::Upper},
    {0x0390, 0x0390, Script::Greek, Case::Lower},
    {0x0391, 0x03A1, Script::Greek, Case::Upper},
    {0x03A3, 0x03AB, Script::Greek, Case::Upper},
    {0x03AC, 0x03CE, Script::Greek, Case::Lower},
    {0x0400, 0x042F, Script::Cyrillic, Case::Upper},
    {0x0430, 0x045F, Script::Cyrillic, Case::Lower},
    {0x0490, 0x0490, Script::Cyrillic, Case::Upper},
    {0x0491, 0x0491, Script::Cyrillic, Case::Lower},
    {0x05D0, 0x05EA, Script::Hebrew},
    {0x0621, 0x063A, Script::Arabic},
    {0x0641, 0x064A, Script::Arabic},
};

const Range* RangeOf(char32_t point) {
  const auto* range = std::ranges::find_if(
      kLetters, [point](const Range& each) { return point >= each.first && point <= each.last; });
  return range == std::end(kLetters) ? nullptr : range;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What one word holds: its ASCII letters, combining marks, and the script,
// count and case of its letters of two bytes.
class Word {
 public:
  void AddAscii() { ++ascii_; }
  void AddWide(const Range* range) {
    if (range == nullptr) {
      script_ = Script::Other;
      return;
    }
    if (range->script == Script::Mark) {
      ++marks_;
      return;
    }
    if (wide_ == 0) {
      script_ = range->script;
      firstUpper_ = range->letterCase == Case::Upper;
    } else {
      if (script_ != range->script) script_ = Script::Other;
      laterUpper_ |= range->letterCase == Case::Upper;
      laterLower_ |= range->letterCase == Case::Lower;
    }
    ++wide_;
  }

  bool Believable() const {
    switch (script_) {
      case Script::Ascii:  // no letter of two bytes: marks need a letter to sit on
        return marks_ == 0 || ascii_ > 0;
      case Script::Latin:
        return ascii_ > 0;
      case Script::Other:
        return false;
      default:  // "москва", "Москва" or "МОСКВА", not "мОсква"
        return ascii_ == 0 && wide_ >= 3 && !(laterUpper_ && (laterLower_ || !firstUpper_));
    }
  }

 private:
  std::size_t ascii_ = 0;
  std::size_t marks_ = 0;
  std::size_t wide_ = 0;
  Script script_ = Script::Ascii;
  bool firstUpper_ = false;
  bool laterUpper_ = false;
  bool laterLower_ = false;
};

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }

// The signs of two bytes that stand after a number: 1920×1080, 25°C. Their
// code page 936 readings there are rare characters.
bool IsSignAfterNumber(char32_t point, std::string_view before) {
  return (point == U'×' || point == U'°') && !before.empty() && before.back() >= '0' &&
         before.back() <= '9';
}

}  // namespace

bool LooksLikeUtf8(std::string_view bytes) {
  if (std::ranges::any_of(bytes, [](char c) { return Unsigned(c) >= 0xE0; })) return true;
  // Only ASCII and characters of two bytes from here on.
  Word word;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (Unsigned(bytes[at]) >= 0xC0) {
      const char32_t point = CodePointOf(bytes.substr(at), 2);
      if (IsSignAfterNumber(point, bytes.substr(0, at))) {
        if (!word.Believable()) return false;
        word = Word();
      } else {
        word.AddWide(RangeOf(point));
      }
      ++at;
    } else if (IsAsciiLetter(bytes[at])) {
      word.AddAscii();
    } else {
      if (!word.Believable()) return false;
      word = Word();
    }
  }
  return word.Believable();
}

}  // namespace linkcoder
