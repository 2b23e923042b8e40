// Canonical ordering and composition (the C of Unicode's normalization form
// NFC) of text whose characters are decomposed already, as the UTS #46
// mapping leaves them.
#pragma once

#include <cstdint>
#include <string>

namespace linkcoder {

std::uint8_t CombiningClass(char32_t point);

// Appends the canonical decomposition of a Hangul syllable (its jamo) and
// returns true, or returns false when `point` is none.
bool AppendHangulJamo(char32_t point, std::u32string& text);

// `text`, fully decomposed, in normalization form C.
void ComposeDecomposed(std::u32string& text);

}  // namespace linkcoder
