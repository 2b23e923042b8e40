#include <linkcoder/Utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linkcoder {
namespace {

using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101;
constexpr Word kHighBits = 0x8080808080808080;

Word LoadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether any byte of `word` equals `byte` (exact for "any", whatever the bytes).
bool HasByte(Word word, char byte) {
  const Word zeroWhereEqual = word ^ (kOnes * static_cast<std::uint8_t>(byte));
  return ((zeroWhereEqual - kOnes) & ~zeroWhereEqual & kHighBits) != 0;
}

bool IsAsciiByte(char c) { return static_cast<std::uint8_t>(c) < 0x80; }

// Whether any byte of `word` is below `bound`, at most 128 (exact for "any").
bool HasByteBelow(Word word, std::uint8_t bound) {
  return ((word - kOnes * bound) & ~word & kHighBits) != 0;
}

bool IsPrintableAsciiByte(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

std::size_t AsciiPrefixLength(std::string_view text) {
  std::size_t at = 0;
  for (; text.size() - at >= sizeof(Word); at += sizeof(Word)) {
    const std::size_t ascii = AsciiPrefixLength(LoadWord(text.data() + at));
    if (ascii != sizeof(Word)) return at + ascii;
  }
  while (at < text.size() && IsAsciiByte(text[at])) ++at;
  return at;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    at += AsciiPrefixLength(text.substr(at));
    if (at == text.size()) break;
    // Two-byte sequences here, without the call: code page 936 pairs often look like them.
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead >= 0xC2 && lead <= 0xDF && text.size() - at >= 2 &&
        (static_cast<std::uint8_t>(text[at + 1]) & 0xC0) == 0x80) {
      at += 2;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsAscii(std::string_view text) { return AsciiPrefixLength(text) == text.size(); }

namespace {

// The portable checks, a word at a time; the vector ones finish with them.
bool IsPrintableAsciiInWords(std::string_view text) {
  std::size_t at = 0;
  for (; text.size() - at >= sizeof(Word); at += sizeof(Word)) {
    const Word word = LoadWord(text.data() + at);
    if ((word & kHighBits) != 0 || HasByteBelow(word, 0x20) || HasByte(word, 0x7F)) return false;
  }
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                     IsPrintableAsciiByte);
}

bool HasLineBreakInWords(std::string_view text) {
  std::size_t at = 0;
  for (; text.size() - at >= sizeof(Word); at += sizeof(Word)) {
    const Word word = LoadWord(text.data() + at);
    if (HasByte(word, '\n') || HasByte(word, '\r')) return true;
  }
  for (const char c : text.substr(at)) {
    if (c == '\n' || c == '\r') return true;
  }
  return false;
}

LineSpan FindLineEndInWords(std::string_view text) {
  std::size_t at = 0;
  Word seen = 0;
  for (; text.size() - at >= sizeof(Word); at += sizeof(Word)) {
    const Word word = LoadWord(text.data() + at);
    if (HasByte(word, '\n')) break;
    seen |= word;
  }
  bool ascii = (seen & kHighBits) == 0;
  for (; at < text.size() && text[at] != '\n'; ++at) ascii = ascii && IsAsciiByte(text[at]);
  return {at, ascii};
}

#if defined(__SSE2__)

constexpr std::size_t kBlock = sizeof(__m128i);

__m128i LoadBlock(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// One bit for each byte of `block` that is CR or LF.
__m128i LineBreaks(__m128i block) {
  return _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                      _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
}

#endif

}  // namespace

#if defined(__SSE2__)

// Whether `marked` holds for some block of the text, which has at least 16
// bytes: the last block ends at the text's end and may overlap the one before,
// so that no loop of unknown length runs over the last few bytes.
template <class Marked>
bool AnyBlock(std::string_view text, Marked marked) {
  const char* const last = text.data() + text.size() - kBlock;
  for (const char* at = text.data(); at < last; at += kBlock) {
    if (marked(LoadBlock(at))) return true;
  }
  return marked(LoadBlock(last));
}

// Sixteen bytes at a time: every x86-64 processor has SSE2.
bool IsPrintableAscii(std::string_view text) {
  if (text.size() < kBlock) return IsPrintableAsciiInWords(text);
  return !AnyBlock(text, [](__m128i block) {
    // Signed: a byte that is not ASCII is below the space too.
    const __m128i unprintable = _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20)),
                                             _mm_cmpeq_epi8(block, _mm_set1_epi8(0x7F)));
    return _mm_movemask_epi8(unprintable) != 0;
  });
}

bool HasLineBreak(std::string_view text) {
  if (text.size() < kBlock) return HasLineBreakInWords(text);
  return AnyBlock(text, [](__m128i block) { return _mm_movemask_epi8(LineBreaks(block)) != 0; });
}

LineSpan FindLineEnd(std::string_view text) {
  if (text.size() < kBlock) return FindLineEndInWords(text);
  const std::size_t last = text.size() - kBlock;
  int highBits = 0;  // of the bytes before `at`
  // The last block may overlap the one before: those bytes hold no LF, and
  // their high bits are counted already.
  for (std::size_t at = 0;; at = std::min(at + kBlock, last)) {
    const __m128i block = LoadBlock(text.data() + at);
    const int lineFeeds = _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    if (lineFeeds != 0) {
      const int before = std::countr_zero(static_cast<unsigned>(lineFeeds));
      const int beforeMask = (1 << before) - 1;
      const bool ascii = highBits == 0 && (_mm_movemask_epi8(block) & beforeMask) == 0;
      return {at + static_cast<std::size_t>(before), ascii};
    }
    highBits |= _mm_movemask_epi8(block);
    if (at == last) return {text.size(), highBits == 0};
  }
}

#else

bool IsPrintableAscii(std::string_view text) { return IsPrintableAsciiInWords(text); }
bool HasLineBreak(std::string_view text) { return HasLineBreakInWords(text); }
LineSpan FindLineEnd(std::string_view text) { return FindLineEndInWords(text); }

#endif

}  // namespace linkcoder
