// Decoding any input with any scheme, or with the command line's search for
// one, never throws, fails only as the scheme says, and gives the same address
// whole, in pieces of any size, or streamed.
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

  // Streamed in pieces of a size the input chooses, as a pipe hands them on.
  std::string held;
  linkcoder::LinkDecoder decoder(named ? scheme : nullptr, prefixCase,
                                 [&held](std::string_view bytes) { held.append(bytes); });
  const std::size_t piece = 1 + data[0] / 4 % 13;
  for (std::size_t at = 0; at < link.size(); at += piece) decoder.Feed(link.substr(at, piece));
  const linkcoder::LinkDecoder::Outcome streamed = decoder.Finish();
  FUZZ_CHECK(streamed.result.status == result.status);
  FUZZ_CHECK(streamed.result.message == result.message);
  if (result.status == LinkDecodeStatus::Decoded) {
    FUZZ_CHECK(held.substr(streamed.addressStart, streamed.addressSize) == result.bytes);
  }
  return 0;
}
