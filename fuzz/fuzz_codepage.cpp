// The code-page layer never fails and always gives valid UTF-8 text; every
// Unicode text comes back from its code page 936 bytes; a link's text keeps
// one byte for each character that code page 936 lacks; and the reading of a
// decoded address is one of its two readings, as sure as ReadingOf says: a
// name only one reading reads all of is read so, one that both read may be
// confident or not. The input is taken as bytes,
// and again as code points of three bytes each: mutated bytes seldom make a
// rare character, and one in ten thousand failing is found at once this way.
// The vector loop reads code page 936 as the scalar one does.
#include <linkcoder/CodePage.h>
#include <linkcoder/Utf8.h>
#include <linkcoder/VectorLevel.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePoints.h"
#include "FuzzCheck.h"

using linkcoder::Charset;
using linkcoder::Converted;
using linkcoder::VectorLevel;

namespace {

std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80; }));
}

// The code page 936 reading of `bytes`, the same at every vector level.
Converted ReadCp936(std::string_view bytes) {
  linkcoder::LimitVectorLevel(VectorLevel::Scalar);
  const Converted scalar = linkcoder::BytesToText(bytes, Charset::Cp936);
  linkcoder::LimitVectorLevel(linkcoder::kHighestVectorLevel);
  const Converted best = linkcoder::BytesToText(bytes, Charset::Cp936);
  FUZZ_CHECK(best == scalar);
  return best;
}

void CheckRoundTrip(std::string_view text) {
  const Converted bytes = linkcoder::AddressToBytes(text, Charset::Cp936);
  FUZZ_CHECK(bytes.exact == linkcoder::IsValidUtf8(text));
  if (!bytes.exact) return;
  FUZZ_CHECK(ReadCp936(bytes.data) == (Converted{std::string(text)}));
  const std::string link = linkcoder::LinkToBytes(text, Charset::Cp936);
  FUZZ_CHECK(CodePoints(linkcoder::BytesToText(link, Charset::Cp936).data) == CodePoints(text));
}

std::string TextOfCodePoints(std::string_view input) {
  std::string text;
  for (std::size_t at = 0; at + 3 <= input.size(); at += 3) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(input[at + i]); };
    const char32_t point = static_cast<char32_t>(byte(0) << 16 | byte(1) << 8 | byte(2)) % 0x110000;
    if (point < 0xD800 || point > 0xDFFF) linkcoder::AppendUtf8(point, text);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Converted read = linkcoder::BytesToText(input);
  const Converted cp936 = ReadCp936(input);
  const Converted utf8 = linkcoder::BytesToText(input, Charset::Utf8);
  for (const Converted& text : {read, cp936, utf8}) FUZZ_CHECK(linkcoder::IsValidUtf8(text.data));
  FUZZ_CHECK(read == cp936 || read == utf8);
  FUZZ_CHECK(utf8.exact == linkcoder::IsValidUtf8(input));
  const linkcoder::NameReading reading = linkcoder::ReadingOf(input);
  FUZZ_CHECK(read == (reading.charset == Charset::Utf8 ? utf8 : cp936));
  switch (reading.certainty) {
    case linkcoder::Certainty::Alike:
      FUZZ_CHECK(linkcoder::IsAscii(input) || (!utf8.exact && !cp936.exact));
      break;
    case linkcoder::Certainty::Only:
      FUZZ_CHECK(utf8.exact != cp936.exact);
      break;
    case linkcoder::Certainty::Confident:
    case linkcoder::Certainty::Undecided:
      FUZZ_CHECK(utf8.exact && cp936.exact && !linkcoder::IsAscii(input));
      break;
  }

  CheckRoundTrip(input);
  CheckRoundTrip(TextOfCodePoints(input));
  return 0;
}
