// Decoding any input with any scheme, or with the command line's search for
// one, never throws, fails only as the scheme says, and gives the same address
// whole or in pieces of any size.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "link_schemes.h"

using linkcoder::LinkDecodeStatus;
using linkcoder::PrefixCase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view link(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t choice = data[0] % (linkcoder::LinkSchemes.size() + 1);
  const bool named = choice < linkcoder::LinkSchemes.size();
  const linkcoder::LinkScheme* scheme =
      named ? linkcoder::LinkSchemes[choice] : linkcoder::FindLinkScheme(link);
  const PrefixCase prefixCase = named ? PrefixCase::Exact : PrefixCase::Any;
  if (scheme == nullptr) {
    for (const linkcoder::LinkScheme* each : linkcoder::LinkSchemes) {
      FUZZ_CHECK(!link.starts_with(each->checkText));
    }
    return 0;
  }
  const linkcoder::LinkDecodeResult result = linkcoder::DecodeLink(*scheme, link, prefixCase);
  FUZZ_CHECK((result.status == LinkDecodeStatus::WrongScheme) ==
             (named && !link.starts_with(scheme->checkText)));
  FUZZ_CHECK(result.message.empty() == (result.status == LinkDecodeStatus::Decoded));
  if (result.status != LinkDecodeStatus::Decoded) FUZZ_CHECK(result.bytes.empty());
  // At most three bytes for every four payload characters, less the cuts.
  FUZZ_CHECK(result.bytes.size() <= link.size() / 4 * 3);

  // Small pieces, so that the cut at the ends is crossed by piece boundaries.
  const std::size_t pieceText = 4 * (1 + (data[0] >> 2) % 16);
  std::string pieces;
  const linkcoder::LinkDecodeResult inPieces = linkcoder::DecodeLinkInPieces(
      *scheme, link, [&pieces](std::string_view piece) { pieces.append(piece); }, prefixCase,
      pieceText);
  FUZZ_CHECK(inPieces.status == result.status);
  FUZZ_CHECK(pieces == result.bytes);
  return 0;
}
