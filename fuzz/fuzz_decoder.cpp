// The decoder fails on an uneven length alone, and otherwise yields exactly
// what the group rule says: 1, 2 or 3 bytes by where the padding stands. The
// vector loops give what the scalar ones give, decoding the input as text and
// encoding it as bytes, also into room of exactly the size the coders promise
// (on the heap, where the sanitizer sees any access past it).
#include <linkcoder/CoderMIME.h>
#include <linkcoder/VectorLevel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

namespace {

using linkcoder::VectorLevel;

// The decoded bytes at `level`, or nothing when the decoder fails.
std::string DecodeAt(VectorLevel level, std::string_view text, bool& failed) {
  using linkcoder::TDecoder4to3;
  linkcoder::LimitVectorLevel(level);
  try {
    failed = false;
    std::string bytes = linkcoder::TDecoder::DecodeText<linkcoder::TDecoderMIME>(text);
    const auto room = std::make_unique<char[]>(TDecoder4to3::DecodedLength(text.size()) +
                                               TDecoder4to3::kDecodeOverrun);
    const std::size_t decoded = linkcoder::TDecoderMIME().DecodeInto(text, room.get());
    FUZZ_CHECK(std::string_view(room.get(), decoded) == bytes);
    return bytes;
  } catch (const linkcoder::ECoderError& error) {
    FUZZ_CHECK(std::string_view(error.what()) == "Uneven size in DecodeToStream.");
    failed = true;
    return {};
  }
}

std::string EncodeAt(VectorLevel level, std::string_view bytes) {
  linkcoder::LimitVectorLevel(level);
  std::string text = linkcoder::TEncoder::EncodeText<linkcoder::TEncoderMIME>(bytes);
  const auto room = std::make_unique<char[]>(linkcoder::TEncoder3to4::EncodedLength(bytes.size()));
  const std::size_t encoded =
      linkcoder::TEncoderMIME().EncodeInto(bytes, linkcoder::TEncoder::kWholeSource, room.get());
  FUZZ_CHECK(std::string_view(room.get(), encoded) == text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool failed = false;
  const std::string bytes = DecodeAt(VectorLevel::Scalar, text, failed);
  const std::string encoded = EncodeAt(VectorLevel::Scalar, text);
  for (const VectorLevel level : linkcoder::kVectorLevels) {
    bool levelFailed = false;
    FUZZ_CHECK(DecodeAt(level, text, levelFailed) == bytes);
    FUZZ_CHECK(levelFailed == failed);
    FUZZ_CHECK(EncodeAt(level, text) == encoded);
  }
  linkcoder::LimitVectorLevel(linkcoder::kHighestVectorLevel);
  if (failed) {
    FUZZ_CHECK(size % 4 != 0);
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
