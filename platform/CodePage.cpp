#include "CodePage.h"

#include <cstdint>

#include "Iconv.h"
#include "Utf8.h"

namespace linkcoder {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Converts `input` with `iconv`, handing each sequence it cannot convert to
// `fallback`, which appends something for it and returns how many bytes it took.
template <class Fallback>
std::string ConvertAll(Iconv& iconv, std::string_view input, Fallback fallback) {
  std::string output;
  output.reserve(input.size());
  for (std::size_t at = 0; at < input.size();) {
    at += iconv.ConvertPrefix(input.substr(at), output);
    if (at < input.size()) at += fallback(input.substr(at), output);
  }
  return output;
}

bool InRange(char c, std::uint8_t low, std::uint8_t high) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= low && byte <= high;
}

bool IsGb18030FourByte(std::string_view bytes) {
  return bytes.size() >= 4 && InRange(bytes[0], 0x81, 0xFE) && InRange(bytes[1], 0x30, 0x39) &&
         InRange(bytes[2], 0x81, 0xFE) && InRange(bytes[3], 0x30, 0x39);
}

// Writes `text` with `cp936`, handing each character it lacks to `lacking`;
// a byte that is not UTF-8 is kept as it came and clears `exact`.
template <class Lacking>
std::string Cp936FromUtf8(std::string_view text, bool& exact, Lacking lacking) {
  thread_local Iconv cp936("CP936", "UTF-8");
  return ConvertAll(cp936, text, [&](std::string_view rest, std::string& out) -> std::size_t {
    const std::size_t length = Utf8SequenceLength(rest, 0);
    if (length > 0) {
      lacking(rest.substr(0, length), out);
      return length;
    }
    exact = false;
    out.push_back(rest[0]);
    return 1;
  });
}

Converted Utf8FromCp936(std::string_view bytes) {
  thread_local Iconv cp936("UTF-8", "CP936");
  thread_local Iconv gb18030("UTF-8", "GB18030");
  bool exact = true;
  std::string text =
      ConvertAll(cp936, bytes, [&](std::string_view rest, std::string& out) -> std::size_t {
        if (IsGb18030FourByte(rest) && gb18030.ConvertWhole(rest.substr(0, 4), out)) return 4;
        if (rest.size() >= 2 && gb18030.ConvertWhole(rest.substr(0, 2), out)) return 2;
        out.append(kReplacement);
        exact = false;
        return 1;
      });
  return {std::move(text), exact};
}

Converted Utf8FromUtf8(std::string_view bytes) {
  Converted text;
  text.data.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length == 0) {
      text.data.append(kReplacement);
      text.exact = false;
      ++at;
    } else {
      text.data.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

}  // namespace

Converted AddressToBytes(std::string_view text, Charset charset) {
  if (IsAscii(text)) return {std::string(text)};
  if (charset == Charset::Utf8) return {std::string(text), IsValidUtf8(text)};
  thread_local Iconv gb18030("GB18030", "UTF-8");
  bool exact = true;
  std::string bytes = Cp936FromUtf8(text, exact, [](std::string_view character, std::string& out) {
    if (!gb18030.ConvertWhole(character, out)) out.append(character);
  });
  return {std::move(bytes), exact};
}

std::string LinkToBytes(std::string_view text, Charset charset) {
  if (charset == Charset::Utf8 || IsAscii(text)) return std::string(text);
  bool exact = true;
  return Cp936FromUtf8(text, exact, [](std::string_view, std::string& out) { out.push_back('?'); });
}

Converted BytesToText(std::string_view bytes, Charset charset) {
  if (IsAscii(bytes)) return {std::string(bytes)};
  return charset == Charset::Utf8 ? Utf8FromUtf8(bytes) : Utf8FromCp936(bytes);
}

Converted BytesToText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return {std::string(bytes)};
  return Utf8FromCp936(bytes);
}

}  // namespace linkcoder
