// Writes the Unicode tables of the names rule (Utf8Evidence.cpp) from ICU's
// character database, so that the rule needs no library at run time:
// - kBmpRowOf and kBmpRows: the class of each code point of the Basic
//   Multilingual Plane, row by row of 256 (rows alike are one): 1 for those
//   that no file name holds (unassigned and private-use code points, and every
//   character of three bytes outside the blocks that names are written in, but
//   for the invisible format characters, a byte-order mark or a bidirectional
//   control, which an address in disguise holds and which are shown as bytes),
//   2 for the combining marks, which sit only on a character before them, 3
//   for the letters of three bytes of U+0800..U+1CFF and of Greek Extended,
//   which a pair of Chinese characters in code page 936 reads as beside an
//   ASCII letter, 0 for the others;
// - kFarNoNameRanges: the code points of planes 1 to 3 that no file name holds;
// - kKsX1001Hangul: a bit for each Hangul syllable, set for the 2,350 of KS X
//   1001, which nearly all Korean text is written with;
// - kCompositions: each letter and combining mark U+0300..U+036F that compose
//   into one character, and that character, so that "e" and U+0301 count as
//   "é" while a mark on a letter it never sits on counts as no name (Ϊ and Ϋ
//   take U+0301 as themselves).
// Usage: make_name_tables OUTPUT
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The blocks of characters of three or four bytes that names are written in:
// living scripts and the symbols, punctuation, emoji and forms that people type.
constexpr UBlockCode kNameBlocks[] = {
    UBLOCK_DEVANAGARI,
    UBLOCK_BENGALI,
    UBLOCK_GURMUKHI,
    UBLOCK_GUJARATI,
    UBLOCK_ORIYA,
    UBLOCK_TAMIL,
    UBLOCK_TELUGU,
    UBLOCK_KANNADA,
    UBLOCK_MALAYALAM,
    UBLOCK_SINHALA,
    UBLOCK_THAI,
    UBLOCK_LAO,
    UBLOCK_TIBETAN,
    UBLOCK_MYANMAR,
    UBLOCK_GEORGIAN,
    UBLOCK_GEORGIAN_EXTENDED,
    UBLOCK_HANGUL_JAMO,
    UBLOCK_ETHIOPIC,
    UBLOCK_KHMER,
    UBLOCK_MONGOLIAN,
    UBLOCK_PHONETIC_EXTENSIONS,  // the small letters of French ordinals: XXᵉ
    UBLOCK_LATIN_EXTENDED_ADDITIONAL,
    UBLOCK_GREEK_EXTENDED,
    UBLOCK_GENERAL_PUNCTUATION,
    UBLOCK_SUPERSCRIPTS_AND_SUBSCRIPTS,
    UBLOCK_CURRENCY_SYMBOLS,
    UBLOCK_COMBINING_MARKS_FOR_SYMBOLS,
    UBLOCK_LETTERLIKE_SYMBOLS,
    UBLOCK_NUMBER_FORMS,
    UBLOCK_ARROWS,
    UBLOCK_MATHEMATICAL_OPERATORS,
    UBLOCK_MISCELLANEOUS_TECHNICAL,
    UBLOCK_ENCLOSED_ALPHANUMERICS,
    UBLOCK_BOX_DRAWING,
    UBLOCK_BLOCK_ELEMENTS,
    UBLOCK_GEOMETRIC_SHAPES,
    UBLOCK_MISCELLANEOUS_SYMBOLS,
    UBLOCK_DINGBATS,
    UBLOCK_MISCELLANEOUS_SYMBOLS_AND_ARROWS,
    UBLOCK_SUPPLEMENTAL_PUNCTUATION,
    UBLOCK_CJK_SYMBOLS_AND_PUNCTUATION,
    UBLOCK_HIRAGANA,
    UBLOCK_KATAKANA,
    UBLOCK_BOPOMOFO,
    UBLOCK_HANGUL_COMPATIBILITY_JAMO,
    UBLOCK_KATAKANA_PHONETIC_EXTENSIONS,
    UBLOCK_ENCLOSED_CJK_LETTERS_AND_MONTHS,
    UBLOCK_CJK_COMPATIBILITY,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_A,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS,
    UBLOCK_HANGUL_SYLLABLES,
    UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS,
    UBLOCK_VARIATION_SELECTORS,
    UBLOCK_HALFWIDTH_AND_FULLWIDTH_FORMS,
    UBLOCK_SPECIALS,
    UBLOCK_KANA_SUPPLEMENT,
    UBLOCK_KANA_EXTENDED_A,
    UBLOCK_KANA_EXTENDED_B,
    UBLOCK_SMALL_KANA_EXTENSION,
    UBLOCK_MUSICAL_SYMBOLS,
    UBLOCK_MATHEMATICAL_ALPHANUMERIC_SYMBOLS,
    UBLOCK_MAHJONG_TILES,
    UBLOCK_DOMINO_TILES,
    UBLOCK_PLAYING_CARDS,
    UBLOCK_ENCLOSED_ALPHANUMERIC_SUPPLEMENT,
    UBLOCK_ENCLOSED_IDEOGRAPHIC_SUPPLEMENT,
    UBLOCK_MISCELLANEOUS_SYMBOLS_AND_PICTOGRAPHS,
    UBLOCK_EMOTICONS,
    UBLOCK_ORNAMENTAL_DINGBATS,
    UBLOCK_TRANSPORT_AND_MAP_SYMBOLS,
    UBLOCK_GEOMETRIC_SHAPES_EXTENDED,
    UBLOCK_SUPPLEMENTAL_ARROWS_C,
    UBLOCK_SUPPLEMENTAL_SYMBOLS_AND_PICTOGRAPHS,
    UBLOCK_CHESS_SYMBOLS,
    UBLOCK_SYMBOLS_AND_PICTOGRAPHS_EXTENDED_A,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_B,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_C,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_D,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_E,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_F,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_G,
    UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_H,
    UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS_SUPPLEMENT,
};

constexpr UChar32 kLastTableCodePoint = 0x3FFFF;  // past plane 3 the rule needs no table

bool IsNoName(UChar32 point) {
  switch (u_charType(point)) {
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
      return true;
    case U_FORMAT_CHAR:
      return false;
    default:
      break;
  }
  if (point < 0x800) return false;  // letters of two bytes: the rule judges their words
  const auto block = static_cast<UBlockCode>(ublock_getCode(point));
  return std::ranges::find(kNameBlocks, block) == std::end(kNameBlocks);
}

bool IsMark(UChar32 point) {
  const auto type = u_charType(point);
  // Variation selectors and the marks for symbols (a keycap) follow digits and emoji too.
  const bool withSymbols =
      (point >= 0xFE00 && point <= 0xFE0F) || (point >= 0x20D0 && point <= 0x20FF);
  return (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) && !withSymbols;
}

// A letter of three bytes of the scripts beside Latin, Greek and Cyrillic
// (U+0800..U+1CFF: Indic, Thai, Georgian, the Hangul jamo, Ethiopic, Khmer...)
// or of Greek Extended: each is the reading of two bytes of code page 936
// and a third, so one of them alone before an ASCII letter is weak evidence.
bool IsWeakLetter(UChar32 point) {
  const bool letter = (U_GET_GC_MASK(point) & U_GC_L_MASK) != 0;
  return letter && ((point >= 0x0800 && point <= 0x1CFF) || (point >= 0x1F00 && point <= 0x1FFF));
}

int ClassOf(UChar32 point) {
  if (point < 0x80) return 0;
  if (IsNoName(point)) return 1;
  if (IsMark(point)) return 2;
  return IsWeakLetter(point) ? 3 : 0;
}

struct Range {
  UChar32 first;
  UChar32 last;
};

template <class Predicate>
std::vector<Range> RangesOf(UChar32 first, UChar32 last, Predicate predicate) {
  std::vector<Range> ranges;
  for (UChar32 point = first; point <= last; ++point) {
    if (!predicate(point)) continue;
    if (!ranges.empty() && ranges.back().last == point - 1) {
      ranges.back().last = point;
    } else {
      ranges.push_back({point, point});
    }
  }
  return ranges;
}

// The rows of the BMP's classes, each row written once, and which row each is.
void WriteBmpClasses(std::ofstream& out) {
  std::vector<std::vector<int>> rows;
  std::vector<std::size_t> rowOf;
  for (UChar32 first = 0; first <= 0xFFFF; first += 256) {
    std::vector<int> row;
    for (UChar32 point = first; point < first + 256; ++point) {
      row.push_back(ClassOf(point));
    }
    const auto found = std::ranges::find(rows, row);
    rowOf.push_back(static_cast<std::size_t>(found - rows.begin()));
    if (found == rows.end()) rows.push_back(row);
  }
  out << "inline constexpr std::uint8_t kBmpRowOf[256] = {";
  for (std::size_t i = 0; i < rowOf.size(); ++i)
    out << (i % 16 == 0 ? "\n    " : " ") << rowOf[i] << ",";
  out << "\n};\n";
  out << "inline constexpr std::uint8_t kBmpRows[" << rows.size() << "][256] = {\n";
  for (const std::vector<int>& row : rows) {
    out << "    {";
    for (std::size_t i = 0; i < row.size(); ++i)
      out << (i % 32 == 0 ? "\n        " : "") << row[i] << ",";
    out << "\n    },\n";
  }
  out << "};\n";
}

void WriteRanges(std::ofstream& out, const char* name, const std::vector<Range>& ranges) {
  out << "inline constexpr CodePointRange " << name << "[] = {\n";
  for (const Range& range : ranges)
    out << "    {0x" << std::hex << range.first << ", 0x" << range.last << "},\n";
  out << std::dec << "};\n";
}

// The bits of kKsX1001Hangul, from ICU's EUC-KR converter, which maps
// exactly the syllables of KS X 1001.
bool WriteKsX1001Hangul(std::ofstream& out) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open("EUC-KR", &status),
                                                                     ucnv_close);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "make_name_tables: no EUC-KR converter: %s\n", u_errorName(status));
    return false;
  }
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  constexpr UChar kFirst = 0xAC00;
  constexpr UChar kLast = 0xD7A3;
  std::vector<unsigned> bits((kLast - kFirst) / 8 + 1);
  for (UChar syllable = kFirst; syllable <= kLast; ++syllable) {
    char bytes[8];
    UErrorCode each = U_ZERO_ERROR;
    const int length = ucnv_fromUChars(converter.get(), bytes, sizeof bytes, &syllable, 1, &each);
    if (U_SUCCESS(each) && length == 2)
      bits[(syllable - kFirst) / 8] |= 1u << (syllable - kFirst) % 8;
  }
  out << "inline constexpr std::uint8_t kKsX1001Hangul[" << bits.size() << "] = {";
  for (std::size_t i = 0; i < bits.size(); ++i)
    out << (i % 16 == 0 ? "\n    " : " ") << bits[i] << ",";
  out << "\n};\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_name_tables OUTPUT\n");
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "make_name_tables: no NFC data: %s\n", u_errorName(status));
    return 1;
  }
  const std::filesystem::path file = argv[1];
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << "// Made by make_name_tables from ICU " << U_ICU_VERSION << " (Unicode "
      << U_UNICODE_VERSION << "); do not edit.\n";
  WriteBmpClasses(out);
  WriteRanges(out, "kFarNoNameRanges", RangesOf(0x10000, kLastTableCodePoint, IsNoName));
  if (!WriteKsX1001Hangul(out)) return 1;
  // Letters of one and two bytes, and what they compose into (Vietnamese
  // takes two marks), with the marks of two bytes.
  out << "inline constexpr Composition kCompositions[] = {\n";
  for (UChar32 base = 0x41; base <= 0x1FFF; ++base) {
    if (base >= 0x800 && base < 0x1E00) continue;
    for (UChar32 mark = 0x300; mark <= 0x36F; ++mark) {
      UChar32 composed = unorm2_composePair(nfc, base, mark);
      // Upper-cased, ΐ and ΰ are Ϊ and Ϋ with U+0301: Unicode has no one
      // character for them, and upper-cased Greek words hold them.
      if ((base == 0x03AA || base == 0x03AB) && mark == 0x0301) composed = base;
      if (composed >= 0) {
        out << "    {0x" << std::hex << base << ", 0x" << mark << ", 0x" << composed << "},\n";
      }
    }
  }
  out << std::dec << "};\n";
  if (!out) {
    std::fprintf(stderr, "make_name_tables: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}
