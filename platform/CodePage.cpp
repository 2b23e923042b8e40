#include "CodePage.h"

#include <algorithm>
#include <cstdint>

#include "CodePoints.h"
#include "Gb18030Forms.h"
#include "Iconv.h"
#include "Utf8.h"
#include "Utf8Evidence.h"

namespace linkcoder {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Converts `input` with `iconv` onto the end of `output`, handing each
// sequence it cannot convert to `fallback`, which appends something for it and
// returns how many bytes it took.
template <class Fallback>
void ConvertAll(Iconv& iconv, std::string_view input, std::string& output, Fallback& fallback) {
  for (std::size_t at = 0; at < input.size();) {
    at += iconv.ConvertPrefix(input.substr(at), output);
    if (at < input.size()) at += fallback(input.substr(at), output);
  }
}

// Where the first character outside the Basic Multilingual Plane may start.
std::size_t SupplementaryStart(std::string_view text) {
  const auto found =
      std::ranges::find_if(text, [](char c) { return static_cast<std::uint8_t>(c) >= 0xF0; });
  return static_cast<std::size_t>(found - text.begin());
}

// Writes `text` in code page 936, handing each character it lacks to
// `lacking`; a byte that is not UTF-8 is kept as it came and clears `exact`.
// Characters outside the Basic Multilingual Plane never reach the C library,
// which drops some of them (the tag characters) without a word.
template <class Lacking>
std::string Cp936FromUtf8(std::string_view text, bool& exact, Lacking lacking) {
  thread_local Iconv cp936("CP936", "UTF-8");
  const auto fallback = [&](std::string_view rest, std::string& out) -> std::size_t {
    const std::size_t length = Utf8SequenceLength(rest, 0);
    if (length == 0) {
      exact = false;
      out.push_back(rest[0]);
      return 1;
    }
    lacking(rest.substr(0, length), out);
    return length;
  };
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    const std::size_t run = SupplementaryStart(text);
    ConvertAll(cp936, text.substr(0, run), bytes, fallback);
    text.remove_prefix(run);
    if (!text.empty()) text.remove_prefix(fallback(text, bytes));
  }
  return bytes;
}

Converted Utf8FromCp936(std::string_view bytes) {
  thread_local Iconv cp936("UTF-8", "CP936");
  thread_local Iconv gb18030("UTF-8", "GB18030");
  bool exact = true;
  const auto fallback = [&](std::string_view rest, std::string& out) -> std::size_t {
    if (const std::size_t read = ReadGb18030Form(rest, out)) return read;
    // Four bytes only when they are one character: the C library would also
    // take two characters of two bytes as four.
    if (IsFourByteForm(rest) && gb18030.ConvertWhole(rest.substr(0, 4), out)) return 4;
    if (rest.size() >= 2 && gb18030.ConvertWhole(rest.substr(0, 2), out)) return 2;
    out.append(kReplacement);
    exact = false;
    return 1;
  };
  std::string text;
  text.reserve(bytes.size());
  ConvertAll(cp936, bytes, text, fallback);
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
  std::string bytes = Cp936FromUtf8(text, exact, [&](std::string_view character, std::string& out) {
    if (AppendGb18030Form(CodePointOf(character, character.size()), out)) return;
    if (gb18030.ConvertWhole(character, out)) return;
    exact = false;  // no scalar value comes here; the test of every one says so
    out.append(character);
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
  if (IsAscii(bytes) || (IsValidUtf8(bytes) && LooksLikeUtf8(bytes))) return {std::string(bytes)};
  // Valid UTF-8 that is not taken as such has only characters of two bytes,
  // and each of them is a pair that code page 936 reads.
  return Utf8FromCp936(bytes);
}

}  // namespace linkcoder
