// The code-page layer never fails, always gives valid UTF-8 text, and gives
// back every Unicode text (without U+0000) from its code page 936 bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePage.h"
#include "FuzzCheck.h"
#include "Utf8.h"

using linkcoder::Charset;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(linkcoder::IsValidUtf8(linkcoder::BytesToText(input).data));
  FUZZ_CHECK(linkcoder::IsValidUtf8(linkcoder::BytesToText(input, Charset::Cp936).data));
  FUZZ_CHECK(linkcoder::IsValidUtf8(linkcoder::BytesToText(input, Charset::Utf8).data));
  const std::string bytes = linkcoder::AddressToBytes(input, Charset::Cp936).data;
  if (linkcoder::IsValidUtf8(input) && input.find('\0') == std::string_view::npos) {
    FUZZ_CHECK(linkcoder::BytesToText(bytes, Charset::Cp936).data == input);
  }
  return 0;
}
