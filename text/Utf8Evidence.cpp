#include "Utf8Evidence.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "CodePoints.h"

namespace linkcoder {
namespace {

enum class Script { Ascii, Latin, Mark, Greek, Cyrillic, Armenian, Hebrew, Arabic, Other };
// Alternating: upper case at even code points, lower at odd ones.
enum class Case { None, Upper, Lower, Alternating };

struct Range {
  char32_t first;
  char32_t last;
  Script script;
  Case letterCase = Case::None;
};

// The letters of two bytes that words in file names are written with; Latin
// Extended-B only as far as Pinyin, Vietnamese and Romanian use it.
constexpr Range kLetters[] = {
    {0x00B5, 0x00B5, Script::Latin},  // µ, as in µTorrent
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
    // The letters that Ukrainian, Kazakh, Tatar, Mongolian and the other
    // languages written in Cyrillic add.
    {0x0490, 0x04BF, Script::Cyrillic, Case::Alternating},
    {0x04D0, 0x04FF, Script::Cyrillic, Case::Alternating},
    {0x0531, 0x0556, Script::Armenian, Case::Upper},
    {0x0561, 0x0587, Script::Armenian, Case::Lower},
    {0x05D0, 0x05EA, Script::Hebrew},
    {0x0621, 0x063A, Script::Arabic},
    {0x0641, 0x064A, Script::Arabic},
};

const Range* RangeOf(char32_t point) {
  const auto* range = std::find_if(
      std::begin(kLetters), std::end(kLetters),
      [point](const Range& each) { return point >= each.first && point <= each.last; });
  return range == std::end(kLetters) ? nullptr : range;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

Case CaseOf(const Range& range, char32_t point) {
  if (range.letterCase != Case::Alternating) return range.letterCase;
  return point % 2 == 0 ? Case::Upper : Case::Lower;
}

// How many letters a word of a script other than Latin needs to show it. The
// bytes of three random common Chinese characters read as three Armenian
// letters in one case about once in a million names; four never do.
std::size_t LettersToShow(Script script) { return script == Script::Armenian ? 4 : 3; }

// What a word says of the reading: a word that shows its script (café,
// Москва), one that is believable only beside such a word of its script, as
// "à" in "Café_à_Paris" or "и" in "Война и мир", or one that no name in UTF-8
// would hold.
enum class Verdict { Shown, ByCompany, Hopeless };

// What one word holds: its ASCII letters, combining marks, and the script,
// count and case of its letters of two bytes.
class Word {
 public:
  void AddAscii() { ++ascii_; }
  void AddWide(const Range* range, char32_t point) {
    if (range == nullptr) {
      other_ = true;
      return;
    }
    if (range->script == Script::Mark) {
      ++marks_;
      return;
    }
    const Case letterCase = CaseOf(*range, point);
    if (wide_ == 0) {
      script_ = range->script;
      firstUpper_ = letterCase == Case::Upper;
    } else {
      if (script_ != range->script) script_ = Script::Other;
      laterUpper_ |= letterCase == Case::Upper;
      laterLower_ |= letterCase == Case::Lower;
    }
    ++wide_;
  }

  Script script() const { return script_; }

  Verdict Judge() const {
    if (other_) return Verdict::Hopeless;
    switch (script_) {
      case Script::Ascii:  // no letter of two bytes: marks need a letter to sit on
        return marks_ == 0 || ascii_ > 0 ? Verdict::Shown : Verdict::Hopeless;
      case Script::Latin:
        return ascii_ > 0 ? Verdict::Shown : Verdict::ByCompany;
      case Script::Other:
        return Verdict::Hopeless;
      default:
        // "москва", "Москва" or "МОСКВА", not "мОсква"; "и" or "в" only beside such a word.
        if (ascii_ > 0 || (laterUpper_ && (laterLower_ || !firstUpper_))) return Verdict::Hopeless;
        return wide_ >= LettersToShow(script_) ? Verdict::Shown : Verdict::ByCompany;
    }
  }

 private:
  std::size_t ascii_ = 0;
  std::size_t marks_ = 0;
  std::size_t wide_ = 0;
  Script script_ = Script::Ascii;
  bool other_ = false;  // a character that is no letter of a script above
  bool firstUpper_ = false;
  bool laterUpper_ = false;
  bool laterLower_ = false;
};

// The words of a name, judged as they end: whether some word is no UTF-8, and
// which scripts words show and which the words that need company ask for.
class Evidence {
 public:
  void EndWord(const Word& word) {
    switch (word.Judge()) {
      case Verdict::Hopeless:
        hopeless_ = true;
        break;
      case Verdict::Shown:
        shown_ |= Bit(word.script());
        break;
      case Verdict::ByCompany:
        wanted_ |= Bit(word.script());
        break;
    }
  }
  // A punctuation mark of two bytes (« », ¡ ¿): believable beside any word
  // that shows its script.
  void AddMark() { markWantsCompany_ = true; }

  bool SaysUtf8() const {
    if (hopeless_ || (wanted_ & ~shown_) != 0) return false;
    return !markWantsCompany_ || (shown_ & ~Bit(Script::Ascii)) != 0;
  }

 private:
  static unsigned Bit(Script script) { return 1u << static_cast<unsigned>(script); }

  bool hopeless_ = false;
  bool markWantsCompany_ = false;
  unsigned shown_ = 0;
  unsigned wanted_ = 0;
};

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }

// The signs of two bytes that stand after a number: 1920×1080, 25°C. Their
// code page 936 readings there are rare characters.
bool IsSignAfterNumber(char32_t point, std::string_view before) {
  return (point == U'×' || point == U'°') && !before.empty() && before.back() >= '0' &&
         before.back() <= '9';
}

bool IsPunctuationMark(char32_t point) {
  return point == U'«' || point == U'»' || point == U'¡' || point == U'¿';
}

// "¡Hola!", "¿Qué?", "«Le Monde»": a mark that opens or closes a word of
// ASCII letters shows the name's script by itself.
bool MarksAsciiWord(char32_t point, std::string_view before, std::string_view after) {
  if (point == U'»') return !before.empty() && IsAsciiLetter(before.back());
  return !after.empty() && IsAsciiLetter(after.front());
}

// What the characters of three or four bytes in valid UTF-8 say: nothing
// when there are none; no name when one is private use or lies beyond the
// planes that characters are written in, as code page 936 bytes often read;
// else UTF-8. Tags and variation selectors of plane 14 count only after a
// character of four bytes, as in a flag emoji.
enum class LongCharacters { None, NoName, Utf8 };

LongCharacters JudgeLongCharacters(std::string_view bytes) {
  LongCharacters verdict = LongCharacters::None;
  bool afterFourBytes = false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t lead = Unsigned(bytes[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length >= 3) {
      const char32_t point = CodePointOf(bytes.substr(at), length);
      const bool modifier =
          (point >= 0xE0000 && point <= 0xE007F) || (point >= 0xE0100 && point <= 0xE01EF);
      if ((point >= 0xE000 && point <= 0xF8FF) ||
          (point >= 0x40000 && !(modifier && afterFourBytes))) {
        return LongCharacters::NoName;
      }
      verdict = LongCharacters::Utf8;
    }
    afterFourBytes = length == 4;
    at += length;
  }
  return verdict;
}

}  // namespace

bool LooksLikeUtf8(std::string_view bytes) {
  switch (JudgeLongCharacters(bytes)) {
    case LongCharacters::NoName:
      return false;
    case LongCharacters::Utf8:
      return true;
    case LongCharacters::None:
      break;
  }
  // Only ASCII and characters of two bytes from here on.
  Evidence evidence;
  Word word;
  const auto endWord = [&] {
    evidence.EndWord(word);
    word = Word();
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (Unsigned(bytes[at]) >= 0xC0) {
      const char32_t point = CodePointOf(bytes.substr(at), 2);
      if (IsSignAfterNumber(point, bytes.substr(0, at))) {
        endWord();
      } else if (IsPunctuationMark(point)) {
        endWord();
        if (!MarksAsciiWord(point, bytes.substr(0, at), bytes.substr(at + 2))) evidence.AddMark();
      } else {
        word.AddWide(RangeOf(point), point);
      }
      ++at;
    } else if (IsAsciiLetter(bytes[at])) {
      word.AddAscii();
    } else {
      endWord();
    }
  }
  endWord();
  return evidence.SaysUtf8();
}

}  // namespace linkcoder
