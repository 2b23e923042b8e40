// The decoder fails on an uneven length alone, and otherwise yields exactly
// what the group rule says: 1, 2 or 3 bytes by where the padding stands.
#include <cstdint>
#include <string>
#include <string_view>

#include "CoderMIME.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string bytes;
  try {
    bytes = linkcoder::TDecoder::DecodeText<linkcoder::TDecoderMIME>(text);
  } catch (const linkcoder::ECoderError& error) {
    FUZZ_CHECK(size % 4 != 0);
    FUZZ_CHECK(std::string_view(error.what()) == "Uneven size in DecodeToStream.");
    return 0;
  }
  FUZZ_CHECK(size % 4 == 0);
  std::size_t expected = 0;
  for (std::size_t at = 0; at < size; at += 4) {
    expected += text[at + 2] == '=' ? 1 : text[at + 3] == '=' ? 2 : 3;
  }
  FUZZ_CHECK(bytes.size() == expected);
  // Whole groups of alphabet characters come back from the encoder unchanged.
  if (text.find_first_not_of(linkcoder::Base64Alphabet) == std::string_view::npos) {
    FUZZ_CHECK(linkcoder::TEncoder::EncodeText<linkcoder::TEncoderMIME>(bytes) == text);
  }
  return 0;
}
