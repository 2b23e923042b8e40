#include "HostScripts.h"

#include <cstdint>

#include "CodePointTables.h"

namespace linkcoder {
namespace {

// kScriptRanges (for each character of the recommended set, 1 + the index of
// its script extensions in kScriptSets), kScriptSets (a bit a script, with
// the bits of Hanb, Jpan and Kore added as UTS #39 section 5.1 says; all of
// them for Common and Inherited) and kLatin, kHanWithBopomofo, kJapanese and
// kKorean, their bits.
#include "script_tables.inc"

}  // namespace

bool IsHighlyRestrictive(std::u32string_view label) {
  std::uint64_t common = ~std::uint64_t{0};
  bool latinJapanese = true;
  bool latinHanBopomofo = true;
  bool latinKorean = true;
  for (const char32_t point : label) {
    const std::uint8_t index = ClassOf(kScriptRanges, point);
    if (index == 0) return false;
    const std::uint64_t scripts = kScriptSets[index - 1];
    common &= scripts;
    latinJapanese = latinJapanese && (scripts & (kLatin | kJapanese)) != 0;
    latinHanBopomofo = latinHanBopomofo && (scripts & (kLatin | kHanWithBopomofo)) != 0;
    latinKorean = latinKorean && (scripts & (kLatin | kKorean)) != 0;
  }
  return common != 0 || latinJapanese || latinHanBopomofo || latinKorean;
}

}  // namespace linkcoder
