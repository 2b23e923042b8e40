// Punycode (RFC 3492), as the "xn--" labels of international host names
// write their characters.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// Appends the Punycode form of `label` (without "xn--") and returns true; or
// appends nothing and returns false when the label is too long for its
// arithmetic, which no real label is.
bool AppendPunycode(std::u32string_view label, std::string& out);

}  // namespace linkcoder
