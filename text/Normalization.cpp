#include "Normalization.h"

#include <algorithm>
#include <iterator>

#include "CodePointTables.h"

namespace linkcoder {
namespace {

struct Composition {
  char32_t first;
  char32_t second;
  char32_t composed;
};

// kCombiningClasses, kCompositions (the primary composites by the pair they
// are made of) and kComposingSeconds (what comes second in a pair), from ICU.
#include "composition_tables.inc"

// The Hangul syllables are made by arithmetic: a leading consonant, a vowel
// and perhaps a trailing consonant.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailBase = 0x11A7;
constexpr char32_t kLeadCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailCount = 28;
constexpr char32_t kSyllableCount = kLeadCount * kVowelCount * kTrailCount;

// The character that `first` and `second` compose into, or 0.
char32_t Compose(char32_t first, char32_t second) {
  if (first - kLeadBase < kLeadCount && second - kVowelBase < kVowelCount) {
    return kSyllableBase +
           ((first - kLeadBase) * kVowelCount + (second - kVowelBase)) * kTrailCount;
  }
  if (first - kSyllableBase < kSyllableCount && (first - kSyllableBase) % kTrailCount == 0 &&
      second - kTrailBase - 1 < kTrailCount - 1) {
    return first + (second - kTrailBase);
  }
  if (second < kComposingSeconds[0].first || !InRanges(kComposingSeconds, second)) return 0;
  const Composition* found = std::lower_bound(
      std::begin(kCompositions), std::end(kCompositions), Composition{first, second, 0},
      [](const Composition& a, const Composition& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
      });
  return found != std::end(kCompositions) && found->first == first && found->second == second
             ? found->composed
             : 0;
}

// Each run of marks sorted by combining class, marks of one class kept in
// their order.
void OrderCanonically(std::u32string& text) {
  for (auto at = text.begin(); at != text.end();) {
    const auto runEnd =
        std::find_if(at, text.end(), [](char32_t point) { return CombiningClass(point) == 0; });
    std::stable_sort(at, runEnd,
                     [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
    at = runEnd == text.end() ? runEnd : runEnd + 1;
  }
}

}  // namespace

std::uint8_t CombiningClass(char32_t point) {
  return point < kCombiningClasses[0].first ? 0 : ClassOf(kCombiningClasses, point);
}

bool AppendHangulJamo(char32_t point, std::u32string& text) {
  const char32_t index = point - kSyllableBase;
  if (index >= kSyllableCount) return false;
  text.push_back(kLeadBase + index / (kVowelCount * kTrailCount));
  text.push_back(kVowelBase + index % (kVowelCount * kTrailCount) / kTrailCount);
  if (index % kTrailCount != 0) text.push_back(kTrailBase + index % kTrailCount);
  return true;
}

void ComposeDecomposed(std::u32string& text) {
  OrderCanonically(text);
  if (text.empty()) return;
  // Each character joins the last starter when nothing between them blocks
  // it: no starter, and no mark of its combining class or a higher one.
  std::size_t starter = 0;
  int lastClass = CombiningClass(text[0]) == 0 ? 0 : 256;
  std::size_t kept = 1;
  for (std::size_t at = 1; at < text.size(); ++at) {
    const char32_t point = text[at];
    const int pointClass = CombiningClass(point);
    const bool blocked = lastClass != 0 && lastClass >= pointClass;
    if (const char32_t composed = blocked ? 0 : Compose(text[starter], point)) {
      text[starter] = composed;
      continue;
    }
    if (pointClass == 0) starter = kept;
    lastClass = pointClass;
    text[kept++] = point;
  }
  text.resize(kept);
}

}  // namespace linkcoder
