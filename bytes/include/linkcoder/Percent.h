// Percent-encoding, as URLs write bytes: "%" and two hex digits for a byte.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// The value of a hex digit in either case, or -1 when `c` is none.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether `text` starts with "%" and two hex digits.
constexpr bool StartsWithPercentEscape(std::string_view text) {
  return text.size() >= 3 && text[0] == '%' && HexDigitValue(text[1]) >= 0 &&
         HexDigitValue(text[2]) >= 0;
}

// `bytes` percent-decoded: "%" and two hex digits stand for that byte; any
// other "%" stays. In a query, `plusIsSpace` also reads "+" as a space.
std::string PercentDecoded(std::string_view bytes, bool plusIsSpace = false);

// Appends "%" and two upper-case hex digits for each of `bytes`.
void AppendPercentEscaped(std::string_view bytes, std::string& out);

}  // namespace linkcoder
