// Every link the encoder writes decodes back to its address, in every scheme
// and at every vector level, however the address was cut into pieces on the
// way in or read at offsets.
#include <linkcoder/VectorLevel.h>
#include <linkcoder/link_schemes.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

namespace {

void RoundTrip(std::string_view address, std::size_t cut) {
  for (const linkcoder::LinkScheme* scheme : linkcoder::LinkSchemes) {
    const std::string link = linkcoder::EncodeLink(*scheme, address);
    const linkcoder::LinkDecodeResult result = linkcoder::DecodeLink(*scheme, link);
    FUZZ_CHECK(result.status == linkcoder::LinkDecodeStatus::Decoded);
    FUZZ_CHECK(result.bytes == address);

    std::string pieces;
    linkcoder::LinkEncoder encoder(*scheme,
                                   [&pieces](std::string_view piece) { pieces.append(piece); });
    encoder.Feed(address.substr(0, cut));
    encoder.Feed(address.substr(cut));
    encoder.Finish();
    FUZZ_CHECK(pieces == link);

    // Read at offsets in pieces of a size the input chooses, as a file is.
    const linkcoder::PieceSource source{
        address.size(), [address](std::uint64_t offset, char* into, std::size_t count) {
          address.copy(into, count, static_cast<std::size_t>(offset));
        }};
    linkcoder::OneByOne runner;
    std::string read;
    const std::size_t piece = 1 + cut % 32;
    linkcoder::EncodeLinkInPieces(*scheme, source, runner,
                                  [&read](std::string_view bytes) { read.append(bytes); },
                                  {piece, piece});
    FUZZ_CHECK(read == link);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view address(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = data[0] % (address.size() + 1);
  for (const linkcoder::VectorLevel level : linkcoder::kVectorLevels) {
    linkcoder::LimitVectorLevel(level);
    RoundTrip(address, cut);
  }
  return 0;
}
