// Decoding any input with any scheme, or as found in the wild, never throws,
// fails only as the scheme says, and gives the same address whole, in pieces
// of any size, or streamed; a failure's detail fits its status, says a place
// within the link, and is the same in pieces and streamed.
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

using linkcoder::FailureDetail;
using linkcoder::LinkDecodeStatus;
using linkcoder::PrefixCase;

namespace {

const char* Untranslated(const char* english) { return english; }

// The detail of a decode of `link`, read as `read`, that ended with `status`
// says what fits it.
void CheckDetail(LinkDecodeStatus status, const FailureDetail& detail, std::string_view link,
                 std::string_view read) {
  using Kind = FailureDetail::Kind;
  switch (detail.kind) {
    case Kind::None:
      FUZZ_CHECK(status != LinkDecodeStatus::BadPayload);
      return;
    case Kind::MissingWrapper:
    case Kind::OtherScheme:
      FUZZ_CHECK(status == LinkDecodeStatus::WrongScheme && detail.scheme != nullptr);
      break;
    case Kind::ForeignCharacter:
    case Kind::CutByCharacter:
    case Kind::CutByEllipsis:
    case Kind::CutByLineBreak:
      FUZZ_CHECK(status == LinkDecodeStatus::BadPayload);
      FUZZ_CHECK(detail.place >= 1 && detail.place <= link.size());
      FUZZ_CHECK(!detail.found.empty());
      FUZZ_CHECK(link.find(detail.found.View()) != std::string_view::npos ||
                 read.find(detail.found.View()) != std::string_view::npos);
      break;
    case Kind::UnevenLength:
    case Kind::OneOverGroups:
    case Kind::TooLong:
      FUZZ_CHECK(status == LinkDecodeStatus::BadPayload);
      break;
  }
  FUZZ_CHECK(!linkcoder::DetailText(detail).empty());
  FUZZ_CHECK(!linkcoder::DetailText(detail, Untranslated).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view link(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t choice = data[0] % (linkcoder::LinkSchemes.size() + 1);
  // A scheme named, as the window's buttons and --scheme name it; or none.
  const linkcoder::LinkScheme* named =
      choice < linkcoder::LinkSchemes.size() ? linkcoder::LinkSchemes[choice] : nullptr;
  const PrefixCase prefixCase = named != nullptr ? PrefixCase::Exact : PrefixCase::Any;

  linkcoder::LinkRoom room;
  const linkcoder::DecodedLink whole = linkcoder::DecodeLinkInto(
      named, link, named != nullptr ? linkcoder::LinkReading::Exact : linkcoder::LinkReading::Wild,
      room);
  FUZZ_CHECK(whole.message.empty() == (whole.status == LinkDecodeStatus::Decoded));
  if (whole.status != LinkDecodeStatus::Decoded) FUZZ_CHECK(whole.address.empty());
  CheckDetail(whole.status, whole.detail, link, whole.link);
  // At most three bytes for every four payload characters, padding added.
  FUZZ_CHECK(whole.address.size() <= (whole.link.size() + 3) / 4 * 3);
  if (named != nullptr) {
    FUZZ_CHECK(whole.scheme == named);
    if (!link.starts_with(named->checkText))
      FUZZ_CHECK(whole.status == LinkDecodeStatus::WrongScheme);
  } else if (whole.scheme == nullptr) {
    FUZZ_CHECK(linkcoder::FindLinkScheme(whole.link) == nullptr);
  }

  // Small pieces, so that the wrapper at the ends is crossed by piece
  // boundaries and the middle of the payload is checked piece by piece.
  const std::size_t pieceText = 4 * (1 + (data[0] >> 2) % 16);
  const linkcoder::PieceSource source{link.size(),
                                      [link](std::uint64_t offset, char* into, std::size_t count) {
                                        link.copy(into, count, static_cast<std::size_t>(offset));
                                      }};
  linkcoder::OneByOne runner;
  std::string pieces;
  const linkcoder::PiecesDecoded inPieces = linkcoder::DecodeLinkInPieces(
      named, prefixCase, source, runner,
      [&pieces](std::string_view piece) { pieces.append(piece); }, {pieceText, pieceText});
  FUZZ_CHECK(!inPieces.changedWhileRead);
  if (inPieces.status != LinkDecodeStatus::Decoded) FUZZ_CHECK(pieces.empty());

  // Streamed in pieces of a size the input chooses, as a pipe hands them on.
  std::string held;
  linkcoder::LinkDecoder decoder(named, prefixCase,
                                 [&held](std::string_view bytes) { held.append(bytes); });
  const std::size_t piece = 1 + data[0] / 4 % 13;
  for (std::size_t at = 0; at < link.size(); at += piece) decoder.Feed(link.substr(at, piece));
  const linkcoder::LinkDecoder::Outcome streamed = decoder.Finish();
  FUZZ_CHECK(streamed.result.status == inPieces.status);
  FUZZ_CHECK(streamed.scheme == inPieces.scheme);
  FUZZ_CHECK(streamed.result.detail == inPieces.detail);
  CheckDetail(inPieces.status, inPieces.detail, link, link);
  if (inPieces.status == LinkDecodeStatus::Decoded) {
    FUZZ_CHECK(held.substr(streamed.addressStart, streamed.addressSize) == pieces);
  }

  // The wild reading takes more than the prefix in any case only where the
  // link has escapes, white space around it or URL-safe characters, or lacks
  // its padding (which the pieces find bad).
  std::string wildRoom;
  const bool sameText = named != nullptr || linkcoder::ReadWildLink(link, wildRoom) == link;
  if (sameText && inPieces.status != LinkDecodeStatus::BadPayload) {
    FUZZ_CHECK(whole.status == inPieces.status);
    FUZZ_CHECK(whole.scheme == inPieces.scheme);
    FUZZ_CHECK(whole.address == pieces);
  }
  if (named != nullptr) FUZZ_CHECK(whole.status == inPieces.status);
  return 0;
}
