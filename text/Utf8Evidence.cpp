#include "Utf8Evidence.h"

#include <linkcoder/AsciiCase.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace linkcoder {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

struct Composition {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

// kBmpRowOf, kBmpRows, kFarNoNameRanges, kKsX1001Hangul and kCompositions,
// made from ICU's character database.
#include "name_tables.inc"

// What the tables say of a code point. A weak letter is a letter of three
// bytes of the scripts beyond Latin, Greek and Cyrillic or of Greek Extended.
enum class Kind : std::uint8_t { Ordinary, NoName, Mark, WeakLetter };

Kind BmpKind(char32_t point) {
  return static_cast<Kind>(kBmpRows[kBmpRowOf[point >> 8]][point & 0xFF]);
}

template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], char32_t point) {
  const auto* after =
      std::upper_bound(std::begin(ranges), std::end(ranges), point,
                       [](char32_t p, const CodePointRange& r) { return p < r.first; });
  return after != std::begin(ranges) && point <= std::prev(after)->last;
}

// The one character that `base` and the mark U+0300..U+036F make, or 0.
char32_t Compose(char32_t base, char32_t mark) {
  const auto* found =
      std::lower_bound(std::begin(kCompositions), std::end(kCompositions),
                       Composition{base, mark, 0}, [](const Composition& a, const Composition& b) {
                         return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                       });
  return found != std::end(kCompositions) && found->base == base && found->mark == mark
             ? found->composed
             : 0;
}

bool IsLatinMark(char32_t point) { return point >= 0x0300 && point <= 0x036F; }

enum class Script { Ascii, Latin, Mark, Greek, Cyrillic, Armenian, Hebrew, Arabic, Other };
// Alternating: a capital at the range's first code point and every second one
// after it, a small letter between them.
enum class Case { None, Upper, Lower, Alternating };

struct Range {
  char32_t first;
  char32_t last;
  Script script;
  Case letterCase = Case::None;
};

// The letters of two bytes that words in file names are written with; Latin
// Extended-B only as far as Pinyin, Vietnamese and Romanian use it. Letters
// without a capital (ß, ΐ) have no case here.
constexpr Range kLetters[] = {
    {0x00B5, 0x00B5, Script::Latin},  // µ, as in µTorrent (only first in its word)
    {0x00C0, 0x00D6, Script::Latin, Case::Upper},
    {0x00D8, 0x00DE, Script::Latin, Case::Upper},
    {0x00DF, 0x00DF, Script::Latin},
    {0x00E0, 0x00F6, Script::Latin, Case::Lower},
    {0x00F8, 0x00FF, Script::Latin, Case::Lower},
    // Not ĸ, ŉ, ſ, Ŀ, ŀ, Ĳ or ĳ, which no language writes today: code page
    // 936 bytes read as them far more often than names hold them.
    {0x0100, 0x0131, Script::Latin, Case::Alternating},
    {0x0134, 0x0137, Script::Latin, Case::Alternating},
    {0x0139, 0x013E, Script::Latin, Case::Alternating},
    {0x0141, 0x0148, Script::Latin, Case::Alternating},
    {0x014A, 0x0177, Script::Latin, Case::Alternating},
    {0x0178, 0x0178, Script::Latin, Case::Upper},
    {0x0179, 0x017E, Script::Latin, Case::Alternating},
    {0x01A0, 0x01A1, Script::Latin, Case::Alternating},
    {0x01AF, 0x01B0, Script::Latin, Case::Alternating},
    {0x01CD, 0x01DC, Script::Latin, Case::Alternating},
    {0x0218, 0x021B, Script::Latin, Case::Alternating},
    {0x0300, 0x036F, Script::Mark},
    {0x0386, 0x0386, Script::Greek, Case::Upper},
    {0x0388, 0x038A, Script::Greek, Case::Upper},
    {0x038C, 0x038C, Script::Greek, Case::Upper},
    {0x038E, 0x038F, Script::Greek, Case::Upper},
    {0x0390, 0x0390, Script::Greek},
    {0x0391, 0x03A1, Script::Greek, Case::Upper},
    {0x03A3, 0x03AB, Script::Greek, Case::Upper},
    {0x03AC, 0x03AF, Script::Greek, Case::Lower},
    {0x03B0, 0x03B0, Script::Greek},
    {0x03B1, 0x03CE, Script::Greek, Case::Lower},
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
    // The letters that Persian and Urdu add.
    {0x067E, 0x067E, Script::Arabic},
    {0x0686, 0x0686, Script::Arabic},
    {0x0698, 0x0698, Script::Arabic},
    {0x06A9, 0x06A9, Script::Arabic},
    {0x06AF, 0x06AF, Script::Arabic},
    {0x06CC, 0x06CC, Script::Arabic},
};

// For each code point of two bytes, 1 + the index of its range in kLetters, or 0.
constexpr auto kLetterIndex = [] {
  std::array<std::uint8_t, 0x800> index{};
  for (std::size_t i = 0; i < std::size(kLetters); ++i) {
    for (char32_t point = kLetters[i].first; point <= kLetters[i].last; ++point) {
      index[point] = static_cast<std::uint8_t>(i + 1);
    }
  }
  return index;
}();

const Range* RangeOf(char32_t point) {
  const std::uint8_t index = kLetterIndex[point];
  return index == 0 ? nullptr : &kLetters[index - 1];
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

Case CaseOf(const Range& range, char32_t point) {
  if (range.letterCase != Case::Alternating) return range.letterCase;
  return (point - range.first) % 2 == 0 ? Case::Upper : Case::Lower;
}

// A letter of two bytes whose second byte is 0x80..0xA0: code page 936 would
// read it as a rare character (its second byte follows a lead byte only in
// GBK's extensions), so a word of two such letters or more is no accident.
bool IsStrong(char32_t point) { return (point & 0x3F) <= 0x20; }

// How many letters a word of a script other than Latin needs to show it. The
// bytes of three random common Chinese characters read as three Armenian
// letters in one case about once in a million names; four never do.
std::size_t LettersToShow(Script script) { return script == Script::Armenian ? 4 : 3; }

// What a word says of the reading: a word that shows its script (café,
// Москва), one that is believable only beside such a word of its script, as
// "à" in "Café_à_Paris" or "и" in "Война и мир", or one that no name in UTF-8
// would hold.
enum class Verdict { Shown, ByCompany, Hopeless };

// The small raised letters of an abbreviation after its capital: "Dʳ", "Mʳˢ".
bool IsRaisedLetter(char32_t point) { return point == U'ʳ' || point == U'ˢ' || point == U'ˡ'; }

// What one word holds: its ASCII letters, and the script, count, case and
// strength of its letters of two bytes.
class Word {
 public:
  void AddAscii(char c) {
    other_ |= raised_;  // the raised letters end their word
    if (ascii_ == 0 && wide_ == 0) startsUpper_ = IsAsciiUpper(c);
    AddCase(IsAsciiUpper(c) ? Case::Upper : Case::Lower, false);
    ++ascii_;
  }
  void AddWide(char32_t point) {
    if (IsRaisedLetter(point)) {
      other_ |= !(ascii_ == 1 && wide_ == 0 && startsUpper_);
      raised_ = true;
      return;
    }
    const Range* range = RangeOf(point);
    // "µm" and "µTorrent", but no word holds µ after a letter.
    if (range == nullptr || raised_ || (point == U'µ' && ascii_ + wide_ > 0)) {
      other_ = true;
      return;
    }
    if (range->script == Script::Mark) return;  // checked to compose with the letter before it
    if (wide_ == 0) {
      script_ = range->script;
    } else if (script_ != range->script) {
      script_ = Script::Other;
    }
    const Case letterCase = CaseOf(*range, point);
    strong_ |= IsStrong(point) && (range->script != Script::Cyrillic || point < 0x0460);
    latin1_ &= point >= 0x00C0 && point <= 0x00FF;
    (point < 0x0460 ? basic_ : extended_)++;
    AddCase(letterCase, true);
    ++wide_;
  }

  // After an apostrophe, as in "l'État", the case starts afresh.
  void Elide() {
    lastCase_ = Case::None;
    upperRun_ = 0;
  }

  bool empty() const { return ascii_ == 0 && wide_ == 0 && !other_; }
  // Whether an ASCII word joined to it by a hyphen keeps it company ("vis-à-vis"):
  // only letters of Latin-1 do, which Chinese characters seldom read as there.
  bool joinsAscii() const { return latin1_ && ascii_ == 0; }
  bool hasAscii() const { return ascii_ > 0; }
  bool caseBreak() const { return caseBreak_; }
  Script script() const { return script_; }
  std::size_t letters() const { return wide_; }  // of two bytes
  // Whether it has a letter that code page 936 makes no common character of;
  // pairs of rare Armenian letters are what traditional characters read as.
  bool strong() const { return strong_ && script_ != Script::Armenian; }

  Verdict Judge() const {
    if (other_) return Verdict::Hopeless;
    switch (script_) {
      case Script::Ascii:
        return Verdict::Shown;
      case Script::Latin:
        // "èV2", "ũĤMAX": the case of Chinese characters glued to ASCII
        // breaks where a Latin word's would not.
        if (wideCaseBreak_ || humpPending_) return Verdict::Hopeless;
        if (ascii_ > 0 || (wide_ >= 2 && strong() && !caseBreak_)) return Verdict::Shown;
        return Verdict::ByCompany;
      case Script::Other:
        return Verdict::Hopeless;
      default:
        // "москва", "Москва" or "МОСКВА"; "ГОСТу", "АвтоВАЗ", "мРНК" or "бы"
        // only with a letter that code page 936 makes no common character of;
        // "и" or "в" only beside such a word. Code page 936 bytes read as
        // words of mostly Kazakh or Abkhaz letters ("医药业" as "ҽҩҵ").
        if (ascii_ > 0 || (script_ == Script::Cyrillic && basic_ < extended_)) {
          return Verdict::Hopeless;
        }
        const bool strong = this->strong() && wide_ >= 2;
        if (caseBreak_) return strong ? Verdict::Shown : Verdict::Hopeless;
        if (wide_ >= LettersToShow(script_) || strong) return Verdict::Shown;
        return Verdict::ByCompany;
    }
  }

 private:
  // Records where the case goes from small to capital letters (camelCase),
  // and from capitals back to small ones after two or more ("PDFs"). Beside a
  // letter of two bytes only a capital that starts small letters breaks the
  // case as a name does ("AbulÉdu").
  void AddCase(Case letterCase, bool wide) {
    if (letterCase == Case::None) return;
    wideCaseBreak_ |= humpPending_ && letterCase != Case::Lower;
    humpPending_ = false;
    if (letterCase == Case::Upper) {
      if (lastCase_ == Case::Lower) {
        caseBreak_ = true;
        if (lastWide_) {
          wideCaseBreak_ = true;
        } else {
          humpPending_ = wide;
        }
      }
      ++upperRun_;
    } else {
      if (upperRun_ >= 2) {
        caseBreak_ = true;
        wideCaseBreak_ |= wide || lastWide_;
      }
      upperRun_ = 0;
    }
    lastCase_ = letterCase;
    lastWide_ = wide;
  }

  std::size_t ascii_ = 0;
  std::size_t wide_ = 0;
  Script script_ = Script::Ascii;
  bool other_ = false;        // a character that is no letter of a script above
  bool strong_ = false;       // a letter that code page 936 reads as a rare character
  bool latin1_ = true;        // no letter past Latin-1
  bool startsUpper_ = false;  // with an ASCII capital
  bool raised_ = false;       // raised letters after its capital
  std::size_t basic_ = 0;     // letters of the Cyrillic alphabets' common block
  std::size_t extended_ = 0;  // and of the letters other languages add
  Case lastCase_ = Case::None;
  bool lastWide_ = false;
  std::size_t upperRun_ = 0;
  bool caseBreak_ = false;
  bool wideCaseBreak_ = false;  // a case break beside a letter of two bytes
  bool humpPending_ = false;    // a capital of two bytes after a small letter, so far alone
};

// Words joined by hyphens, all of one script but Latin, none with ASCII or a
// case break, are judged together: "т-во" and "д-р" show Cyrillic as "тво"
// and "др" would.
class Compound {
 public:
  void Add(const Word& word, Verdict verdict) {
    if (words_++ == 0) script_ = word.script();
    mixed_ |= verdict == Verdict::Hopeless || word.script() != script_ || word.hasAscii() ||
              word.caseBreak() || script_ == Script::Latin;
    letters_ += word.letters();
    strong_ |= word.strong();
  }
  bool ShowsScript() const {
    return words_ >= 2 && !mixed_ &&
           (letters_ >= LettersToShow(script_) || (letters_ >= 2 && strong_));
  }
  Script script() const { return script_; }

 private:
  std::size_t words_ = 0;
  std::size_t letters_ = 0;
  Script script_ = Script::Ascii;
  bool strong_ = false;
  bool mixed_ = false;
};

// The words of a name, judged as they end: whether some word is no UTF-8, and
// which scripts words show and which the words that need company ask for. Words
// joined by hyphens are one compound: there an ASCII word keeps a Latin one
// company, as in "vis-à-vis", and words of another script are judged together.
class Evidence {
 public:
  void EndWord(const Word& word, bool compoundGoesOn) {
    if (!word.empty()) {
      const Verdict verdict = word.Judge();
      compound_.Add(word, verdict);
      switch (verdict) {
        case Verdict::Hopeless:
          hopeless_ = true;
          break;
        case Verdict::Shown:
          plain_ |= word.letters() >= 3 || (word.letters() >= 2 && word.hasAscii());
          shown_ |= Bit(word.script());
          compoundAscii_ |= word.hasAscii();
          break;
        case Verdict::ByCompany:
          if (word.joinsAscii()) {
            compoundWantsLatin_ = true;
          } else {
            compoundWanted_ |= Bit(word.script());
          }
          break;
      }
    }
    if (compoundGoesOn) return;
    if (compoundWantsLatin_ && !compoundAscii_) wanted_ |= Bit(Script::Latin);
    if (compound_.ShowsScript()) {
      shown_ |= Bit(compound_.script());
    } else {
      wanted_ |= compoundWanted_;
    }
    compoundWantsLatin_ = false;
    compoundAscii_ = false;
    compoundWanted_ = 0;
    compound_ = Compound();
  }
  // A punctuation mark of two bytes (« », ¡ ¿): believable beside any word
  // that shows its script.
  void AddMark() { markWantsCompany_ = true; }
  // A French elision ("l'", "qu'"), which only Latin text writes; the word
  // after it is a word of its own ("l'État", "qu'α").
  void AddElision() { shown_ |= Bit(Script::Latin); }

  bool SaysUtf8() const {
    if (hopeless_ || (wanted_ & ~Company()) != 0) return false;
    return !markWantsCompany_ || (shown_ & ~Bit(Script::Ascii)) != 0;
  }
  // Whether a word shows its script with three letters of two bytes or more,
  // or with two beside ASCII letters: what code page 936 bytes seldom read as.
  bool plain() const { return plain_; }
  // Beside characters of three or four bytes, which show the name is UTF-8, a
  // lone Greek or Latin letter needs no company: "β-胡萝卜素", "α波".
  bool SaysUtf8BesideLongOnes() const {
    return !hopeless_ && (wanted_ & ~shown_ & ~Bit(Script::Greek) & ~Bit(Script::Latin)) == 0;
  }

 private:
  static unsigned Bit(Script script) { return 1u << static_cast<unsigned>(script); }

  // The scripts that keep a word that needs company company: those shown,
  // and Greek where Latin is, whose texts write Greek letters as signs
  // ("hydrogène-η").
  unsigned Company() const {
    return shown_ | ((shown_ & Bit(Script::Latin)) != 0 ? Bit(Script::Greek) : 0);
  }

  bool hopeless_ = false;
  bool plain_ = false;
  bool markWantsCompany_ = false;
  bool compoundWantsLatin_ = false;
  bool compoundAscii_ = false;
  unsigned compoundWanted_ = 0;  // what the compound's words that need company ask for
  Compound compound_;
  unsigned shown_ = 0;
  unsigned wanted_ = 0;
};

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The signs of two bytes that stand after a number or a unit: 1920×1080,
// 25°C, 100m², m³. Their code page 936 readings there are rare.
bool IsSign(char32_t point, std::string_view before, std::string_view after) {
  if (before.empty()) return false;
  if (point == U'×' || point == U'°') return IsDigit(before.back());
  if (point != U'²' && point != U'³') return false;
  if (!after.empty() && (IsAsciiLetter(after.front()) || Unsigned(after.front()) >= 0x80)) {
    return false;
  }
  // After a number, a unit of one or two letters after a number, or the metre.
  std::size_t letters = 0;
  while (letters < before.size() && IsAsciiLetter(before[before.size() - 1 - letters])) ++letters;
  const bool afterNumber = letters < before.size() && IsDigit(before[before.size() - 1 - letters]);
  return (letters >= 1 && letters <= 2 && afterNumber) || (letters == 1 && before.back() == 'm');
}

bool IsPunctuationMark(char32_t point) {
  return point == U'«' || point == U'»' || point == U'¡' || point == U'¿';
}

// "¡Hola!", "¿Qué?", "«Le Monde»": a mark that opens or closes a word of
// ASCII letters shows the name's script by itself; ¡ and ¿ only before two
// letters or more, since 隆 and 驴 glued to ASCII read as them ("¡V2").
bool MarksAsciiWord(char32_t point, std::string_view before, std::string_view after) {
  if (point == U'»') return !before.empty() && IsAsciiLetter(before.back());
  const std::size_t letters = point == U'«' ? 1 : 2;
  return after.size() >= letters &&
         std::all_of(after.begin(), after.begin() + letters, IsAsciiLetter);
}

// The words French writes elided before a vowel: "l'", "qu'", "jusqu'".
bool IsFrenchElision(std::string_view letters) {
  static constexpr std::string_view kElisions[] = {
      "c", "d", "j", "l", "m", "n", "s", "t", "qu", "jusqu", "lorsqu", "puisqu", "quoiqu"};
  return std::any_of(std::begin(kElisions), std::end(kElisions),
                     [&](std::string_view elision) { return EqualsAnyCase(letters, elision); });
}

std::size_t SequenceLength(std::uint8_t lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// What the characters of valid UTF-8 say before their words are read: no name
// when one is a character that no name holds (an unassigned or private code
// point, a character of a block that names are not written in, a
// combining mark on a character it does not sit on, a Hangul syllable glued to
// a Chinese character), as code page 936 bytes often read. Tags and variation
// selectors of plane 14 count only after a character of four bytes, as in a
// flag emoji.
struct Characters {
  bool noName = false;
  bool twoBytes = false;  // a character of two bytes
  // A character of three or four bytes but the ideographs of planes 2 and 3,
  // which the bytes of two rare Chinese characters in code page 936 read as
  // and which few names hold; two of those are evidence enough (𠀀𪚥).
  bool commonLongOnes = false;
  std::size_t farIdeographs = 0;
  std::size_t longCount = 0;  // characters of three or four bytes
  // Of them, the weak letters and Hangul syllables outside KS X 1001 right
  // before a byte that code page 936 takes as the second of a character: the
  // reading of two Chinese characters whose second byte is that byte ("電網"
  // reads as "늾W", "喟嘆" as "ఇ@").
  std::size_t weakCount = 0;

  bool longOnes() const { return commonLongOnes || farIdeographs > 0; }
  // Without characters of two bytes, such characters are no evidence of UTF-8.
  bool onlyWeakOnes() const { return longCount > 0 && weakCount == longCount && !twoBytes; }
};

Kind KindOf(char32_t point, bool afterFourBytes) {
  if (point >= 0x4E00 && point <= 0x9FFF) return Kind::Ordinary;  // the common ideographs, first
  if (point <= 0xFFFF) return BmpKind(point);
  if (point > 0x3FFFF) {
    const bool modifier =
        (point >= 0xE0000 && point <= 0xE007F) || (point >= 0xE0100 && point <= 0xE01EF);
    return modifier && afterFourBytes ? Kind::Ordinary : Kind::NoName;
  }
  return InRanges(kFarNoNameRanges, point) ? Kind::NoName : Kind::Ordinary;
}

bool IsHangulSyllable(char32_t point) { return point >= 0xAC00 && point <= 0xD7A3; }
bool IsKsX1001Hangul(char32_t point) {
  const char32_t index = point - 0xAC00;
  return (kKsX1001Hangul[index / 8] >> (index % 8) & 1) != 0;
}
bool IsIdeograph(char32_t point) {
  return (point >= 0x3400 && point <= 0x9FFF) || (point >= 0x20000 && point <= 0x3FFFF);
}

// A byte of 0x40..0x7E, which code page 936 takes as the second of a
// character: an ASCII letter, "@", "\\", "^", "`", "{", "|", "}" or "~"; not
// "[", "]" or "_", which names hold between words.
bool IsTrailAfterWeakOne(char c) {
  return IsAsciiLetter(c) || std::string_view("@\\^`{|}~").find(c) != std::string_view::npos;
}

// The code point of the valid UTF-8 sequence of two to four bytes at `at`.
char32_t SequenceAt(std::string_view bytes, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return char32_t{Unsigned(bytes[at + i])} & 0x3F; };
  switch (length) {
    case 2:
      return (char32_t{Unsigned(bytes[at])} & 0x1F) << 6 | byte(1);
    case 3:
      return (char32_t{Unsigned(bytes[at])} & 0x0F) << 12 | byte(1) << 6 | byte(2);
    default:
      return (char32_t{Unsigned(bytes[at])} & 0x07) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
  }
}

Characters JudgeCharacters(std::string_view bytes) {
  Characters found;
  char32_t base = 0;  // the character a combining mark sits on, as composed so far
  std::size_t baseLength = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(Unsigned(bytes[at]));
    if (length == 1) {
      base = Unsigned(bytes[at]);
      baseLength = 1;
      ++at;
      continue;
    }
    const char32_t point = SequenceAt(bytes, at, length);
    const Kind kind = KindOf(point, baseLength == 4);
    bool noName = kind == Kind::NoName;
    if (kind == Kind::Mark && IsLatinMark(point)) {
      base = Compose(base, point);
      noName = base == 0;
    } else if (kind == Kind::Mark && length <= 3) {
      // The marks of other scripts sit on those scripts' letters.
      noName = baseLength != length;
    } else {
      noName |= IsHangulSyllable(base) ? IsIdeograph(point)
                                       : IsHangulSyllable(point) && IsIdeograph(base);
      base = point;
      baseLength = length;
    }
    if (noName) {
      found.noName = true;
      return found;
    }
    if (length == 2) {
      found.twoBytes = true;
    } else {
      ++found.longCount;
      if (at + length < bytes.size()) {
        const bool weak =
            kind == Kind::WeakLetter || (IsHangulSyllable(point) && !IsKsX1001Hangul(point));
        found.weakCount += weak && IsTrailAfterWeakOne(bytes[at + length]);
      }
      if (length == 3 || point < 0x20000) {
        found.commonLongOnes = true;
      } else {
        ++found.farIdeographs;
      }
    }
    at += length;
  }
  return found;
}

// Characters of two bytes that names hold beside characters of three or four
// bytes, which are no word: symbols (·, ×, ©), the tone marks of Bopomofo, the
// small raised letters of "XIXᵉˢ", and the invisible controls and format
// characters of an address in disguise, which are shown as their bytes.
bool IsSymbolBesideLongOnes(char32_t point) {
  return point <= 0x00BF || point == 0x00D7 || point == 0x00F7 ||
         (point >= 0x0600 && point <= 0x0605) || point == 0x061C || point == 0x06DD ||
         point == 0x070F || (point >= 0x02B0 && point <= 0x02B8) || point == 0x02C7 ||
         (point >= 0x02C9 && point <= 0x02CB) || point == 0x02D9 ||
         (point >= 0x02E0 && point <= 0x02E4);
}

}  // namespace

Utf8Evidence WeighUtf8(std::string_view bytes) {
  const Characters characters = JudgeCharacters(bytes);
  if (characters.noName) {
    const bool longOnes =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return Unsigned(c) >= 0xE0; });
    return longOnes ? Utf8Evidence::None : Utf8Evidence::Against;
  }
  const auto weighed = [&](bool utf8, bool plain) {
    if (!utf8) return Utf8Evidence::None;
    return plain || characters.longCount >= 2 ? Utf8Evidence::Plain : Utf8Evidence::Weak;
  };
  // Characters of three or four bytes show the name is UTF-8, but for a
  // lone ideograph of planes 2 and 3; beside them, letters of two bytes still
  // make words of their scripts, and the symbols of such names are no word.
  const bool beside = characters.commonLongOnes || characters.farIdeographs >= 2;
  if (characters.longOnes() && !characters.twoBytes) {
    return weighed(beside && !characters.onlyWeakOnes(), false);
  }
  Evidence evidence;
  Word word;
  const auto endWord = [&](bool compoundGoesOn) {
    evidence.EndWord(word, compoundGoesOn);
    word = Word();
  };
  const auto startsLetter = [&](std::size_t at) {
    return at < bytes.size() && (IsAsciiLetter(bytes[at]) || Unsigned(bytes[at]) >= 0xC0);
  };
  std::size_t wordStart = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (word.empty()) wordStart = at;
    const std::size_t length = SequenceLength(Unsigned(c));
    if (length >= 3) {
      endWord(false);
    } else if (length == 2) {
      const char32_t point = SequenceAt(bytes, at, 2);
      if (IsSign(point, bytes.substr(0, at), bytes.substr(at + 2))) {
        endWord(false);
      } else if (IsPunctuationMark(point)) {
        endWord(false);
        if (!MarksAsciiWord(point, bytes.substr(0, at), bytes.substr(at + 2))) evidence.AddMark();
      } else if (beside && IsSymbolBesideLongOnes(point)) {
        endWord(false);
      } else {
        word.AddWide(point);
      }
    } else if (IsAsciiLetter(c)) {
      word.AddAscii(c);
    } else if (c == '\'' && IsFrenchElision(bytes.substr(wordStart, at - wordStart)) &&
               startsLetter(at + 1)) {
      word = Word();
      evidence.AddElision();
    } else if (c == '\'' && !word.empty() && startsLetter(at + 1)) {
      word.Elide();  // inside a word, as in "aujourd'hui" or "м'яч"
    } else {
      endWord(c == '-' && startsLetter(at + 1));
    }
    at += length;
  }
  endWord(false);
  return weighed(beside ? evidence.SaysUtf8BesideLongOnes() : evidence.SaysUtf8(),
                 evidence.plain());
}

}  // namespace linkcoder
