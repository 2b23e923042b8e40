// The code-page layer never fails and always gives valid UTF-8 text; every
// Unicode text comes back from its code page 936 bytes; a link's text keeps
// one byte for each character that code page 936 lacks; and the reading of a
// decoded address is one of its two readings.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePage.h"
#include "FuzzCheck.h"
#include "Utf8.h"

using linkcoder::Charset;
using linkcoder::Converted;

namespace {

std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Converted read = linkcoder::BytesToText(input);
  const Converted cp936 = linkcoder::BytesToText(input, Charset::Cp936);
  const Converted utf8 = linkcoder::BytesToText(input, Charset::Utf8);
  for (const Converted& text : {read, cp936, utf8}) FUZZ_CHECK(linkcoder::IsValidUtf8(text.data));
  FUZZ_CHECK(read == cp936 || read == utf8);
  FUZZ_CHECK(utf8.exact == linkcoder::IsValidUtf8(input));

  const Converted bytes = linkcoder::AddressToBytes(input, Charset::Cp936);
  FUZZ_CHECK(bytes.exact == linkcoder::IsValidUtf8(input));
  if (bytes.exact) {
    FUZZ_CHECK(linkcoder::BytesToText(bytes.data, Charset::Cp936) ==
               (Converted{std::string(input)}));
    const std::string link = linkcoder::LinkToBytes(input, Charset::Cp936);
    FUZZ_CHECK(CodePoints(linkcoder::BytesToText(link, Charset::Cp936).data) == CodePoints(input));
  }
  return 0;
}
