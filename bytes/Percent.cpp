/*
 * Turns escapes back into raw bytes and raw bytes into escapes, one byte at a time, whatever
 * characters they form.
 */
#include <linkcoder/Percent.h>

#include <cstdint>

namespace linkcoder {

std::string PercentDecoded(std::string_view bytes, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (StartsWithPercentEscape(bytes.substr(at))) {
      // "%4a" gives 4 * 16 + 10 = 74, "J". The output is not read again, so "%2541" gives "%41".
      decoded.push_back(
          static_cast<char>(HexDigitValue(bytes[at + 1]) * 16 + HexDigitValue(bytes[at + 2])));
      at += 2;
    } else {
      decoded.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
  }
  return decoded;
}

void AppendPercentEscaped(std::string_view bytes, std::string& out) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : bytes) {
    // Unsigned, since a negative char would index outside kHex.
    const auto byte = static_cast<std::uint8_t>(c);
    out.append({'%', kHex[byte >> 4], kHex[byte & 0xF]});
  }
}

}  // namespace linkcoder
