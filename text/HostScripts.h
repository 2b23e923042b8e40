// Whether a label of a host shows what it is: Highly Restrictive as UTS #39
// section 5.2 defines it, in characters of the recommended set (and the
// hyphen) of one script, or of Latin with Han and the Japanese kana, with Han
// and Bopomofo, or with Han and Hangul. Characters of Common and Inherited
// (digits, the hyphen, marks that go with any script) side with any script.
#pragma once

#include <string_view>

namespace linkcoder {

// For a label as UTS #46 maps it.
bool IsHighlyRestrictive(std::u32string_view label);

}  // namespace linkcoder
