/*
 * Turns whole addresses into download links and links back into addresses, in memory. Encoding
 * sizes the link first, then writes prefix, Base64 text and tail straight into it. Decoding reads
 * the link, settles its scheme and hands the payload to one shared step, which decodes into the
 * caller's LinkRoom and returns views, so the room must stay alive and unchanged while the result
 * is in use. The given text is searched for a cut only after the payload has failed. DecodeLink
 * and ConvertLink use a room of their own and return strings.
 */
#include <linkcoder/LinkFinder.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "LinkPayload.h"
#include "LinkRun.h"
#include "TextCharacter.h"
#include "WildReading.h"
#include "WrappedAddress.h"

namespace linkcoder {

void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link) {
  const WrappedAddress wrapped(scheme, address.size());
  // The size must be exact, as all that follows is written through a bare pointer. For Thunder a
  // 10-byte address is 14 bytes wrapped and 20 characters of Base64, so the link takes 10 + 20 + 0
  // = 30. `address` must not view `link`, which is overwritten here.
  link.resize(scheme.linkPrefix.size() + TEncoder3to4::EncodedLength(wrapped.Size()) +
              scheme.linkTail.size());
  char* out = std::copy(scheme.linkPrefix.begin(), scheme.linkPrefix.end(), link.data());
  const TEncoderMIME& encoder = MimeEncoder();
  const auto encode = [&](std::string_view bytes) {
    out += encoder.EncodeInto(bytes, TEncoder::kWholeSource, out);
  };
  const auto readAddress = [address](std::uint64_t from, char* into, std::size_t count) {
    std::memcpy(into, address.data() + from, count);
  };
  // The groups that share bytes with the wrapper are joined in a small
  // buffer, the address's own groups encoded where they stand.
  const std::size_t start = wrapped.AddressGroupsStart();
  // Both bounds must lie on multiples of three wrapped bytes: a short group encoded before the end
  // would put padding inside the payload.
  const std::size_t end = wrapped.AddressGroupsEnd();
  // Room for a wrapper and the two address bytes that may complete its groups: 10 + 2 = 12 for
  // FlashGet. The tail reuses it, so the head must be encoded before the second Copy.
  std::array<char, kLongestWrapper + 2> joined;
  wrapped.Copy(0, start, joined.data(), readAddress);
  encode({joined.data(), start});
  // The bounds count wrapped bytes, so the head's size comes off: with Thunder's 2-byte head, a
  // start of 3 is offset 1 in the address.
  if (end > start) encode(address.substr(start - scheme.wrapperHead.size(), end - start));
  const std::size_t rest = wrapped.Size() - end;
  wrapped.Copy(end, rest, joined.data(), readAddress);
  encode({joined.data(), rest});
  std::copy(scheme.linkTail.begin(), scheme.linkTail.end(), out);
}

std::string EncodeLink(const LinkScheme& scheme, std::string_view address) {
  std::string link;
  EncodeLinkInto(scheme, address, link);
  return link;
}

namespace {

// Whether `link`, read in the wild, carries its scheme's wrapper whole.
bool CarriesWrapper(const LinkScheme& scheme, std::string_view link) {
  // Without a wrapper, nothing in the payload can show that it is whole.
  if (scheme.wrapperHead.empty()) return false;
  // A room of its own, because the caller's may hold the link that is still being reported on.
  std::string room;
  std::string unused;
  PayloadDecoder check(scheme, true, PayloadDecoder::Work::Check, unused);
  check.Feed(PayloadOf(scheme, ReadWildLink(link, room)));
  return check.Finish().status == LinkDecodeStatus::Decoded;
}

// What was found where the payload of `given`, read as `link`, fails.
FailureDetail FailureIn(std::string_view given, std::string_view link, bool wild,
                        const LinkScheme& scheme, const PayloadDecoder::End& end) {
  if (end.status == LinkDecodeStatus::BadPayload) {
    // A link cut short of its end is said to be cut, not that a character
    // is no Base64; one that a line break cuts only where no join could
    // make it whole, and one that a space cuts only where its wrapper is
    // not whole before it.
    const std::string_view text = wild ? WithoutSpaceAround(given) : given;
    if (const std::optional<LinkStart> start = LinkStartOf(text)) {
      const WholeRun run = ReadWholeRun(text, *start);
      using Kind = RunEnding::Kind;
      const bool cut = run.how.kind == Kind::Cut ||
                       (run.how.kind == Kind::LineBreak && scheme.wrapperHead.empty()) ||
                       (run.how.kind == Kind::CutUnlessWrapped &&
                        !CarriesWrapper(scheme, text.substr(0, run.end)));
      if (cut) {
        // `text` is a part of `given`, so the pointer difference is the white space dropped in
        // front: after two spaces, a run ending at 30 ends at 32 in `given`.
        const std::size_t at = static_cast<std::size_t>(text.data() - given.data()) + run.end;
        return {.kind = run.how.cut,
                .place = PlaceOf(given, at),
                .found = given.substr(at, run.how.length)};
      }
    }
  }
  FailureDetail detail = end.detail;
  if (detail.kind == FailureDetail::Kind::ForeignCharacter) {
    // failedAt counts from the payload's start. In a Thunder link 5 becomes 15 in the link as
    // read, and 17 in `given` if one "%2B" before it was read as "+".
    const std::size_t read = BeforePayloadOf(scheme, link).size() + end.failedAt;
    const std::size_t at = wild ? WildLinkOrigin(given, read) : read;
    detail.place = PlaceOf(given, at);
  }
  return detail;
}

// The payload of `link`, which is `given` as read and starts as a link of
// `scheme`, decoded into `room`.
[[gnu::always_inline]] inline DecodedLink DecodePayloadOf(const LinkScheme* scheme,
                                                          std::string_view given,
                                                          std::string_view link, bool wild,
                                                          LinkRoom& room) {
  room.address.clear();
  PayloadDecoder payload(*scheme, wild, PayloadDecoder::Work::Decode, room.address);
  payload.Feed(PayloadOf(*scheme, link));
  const PayloadDecoder::End end = payload.Finish();
  if (end.status != LinkDecodeStatus::Decoded) {
    return {.status = end.status,
            .message = MessageFor(*scheme, end.status),
            .scheme = scheme,
            .link = link,
            .detail = FailureIn(given, link, wild, *scheme, end)};
  }
  const AddressRun run = AddressOf(*scheme, end);
  // The wrapper stays in the room and only the view leaves it out: "AA", 10 address bytes and "ZZ"
  // give start 2 and size 10.
  return {end.status, {}, scheme, link, std::string_view(room.address).substr(run.start, run.size)};
}

}  // namespace

DecodedLink DecodeLinkInto(const LinkScheme* scheme, std::string_view given, LinkReading reading,
                           LinkRoom& room) {
  const bool wild = reading == LinkReading::Wild;
  const std::string_view link = wild ? ReadWildLink(given, room.link) : given;
  if (scheme == nullptr) scheme = FindLinkScheme(link);
  if (scheme == nullptr) {
    return {LinkDecodeStatus::WrongScheme, UnknownSchemeMessage, nullptr, link, {}};
  }
  if (!StartsAsLinkOf(*scheme, link, wild ? PrefixCase::Any : PrefixCase::Exact)) {
    room.address.clear();
    return {.status = LinkDecodeStatus::WrongScheme,
            .message = scheme->wrongSchemeMessage,
            .scheme = scheme,
            .link = link,
            .detail = WrongStartOf(*scheme, link)};
  }
  return DecodePayloadOf(scheme, given, link, wild, room);
}

DecodedLink DecodeFoundLink(const FoundLink& found, const LinkScheme* asked, LinkRoom& room) {
  using Kind = FailureDetail::Kind;
  // Schemes are compared by address, so `asked` must point to the same object as the finder's, not
  // to a copy.
  if (asked != nullptr && found.scheme != asked) {
    return {.status = LinkDecodeStatus::WrongScheme,
            .message = asked->wrongSchemeMessage,
            .scheme = asked,
            .link = found.text,
            .detail = {.kind = Kind::OtherScheme, .scheme = found.scheme}};
  }
  const auto refused = [&found](FailureDetail detail) {
    return DecodedLink{.status = LinkDecodeStatus::BadPayload,
                       .message = BadPayloadMessage,
                       .scheme = found.scheme,
                       .link = found.text,
                       .detail = std::move(detail)};
  };
  if (found.tooLong) return refused({.kind = Kind::TooLong});
  // Refused before decoding, since a link cut between two groups of four can still be valid
  // Base64; with no wrapper to miss, it would pass with a shortened address.
  if (found.cut != Kind::None) {
    return refused(
        {.kind = found.cut, .place = PlaceOf(found.text, found.text.size()), .found = found.cutBy});
  }
  // Found with its scheme's name and "://" and read as it stands, as most
  // links are: it starts as a link of its scheme.
  if (!found.joined && ReadsAsItStands(found.text)) {
    return DecodePayloadOf(found.scheme, found.text, found.text, true, room);
  }
  if (!found.joined) return DecodeLinkInto(found.scheme, found.text, LinkReading::Wild, room);
  // Kept apart from room.link, which the wild reading may write while it reads this text. Places
  // in a failure then count in the joined text, without the line breaks.
  room.joined.clear();
  for (const char c : found.text) {
    if (c != '\r' && c != '\n') room.joined.push_back(c);
  }
  return DecodeLinkInto(found.scheme, room.joined, LinkReading::Wild, room);
}

LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link, LinkReading reading) {
  LinkRoom room;
  DecodedLink decoded = DecodeLinkInto(&scheme, link, reading, room);
  // The address is copied because its view ends with the local room.
  return {decoded.status, std::string(decoded.address), decoded.message, std::move(decoded.detail)};
}

LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link) {
  LinkRoom room;
  const DecodedLink decoded = DecodeLinkInto(nullptr, link, LinkReading::Wild, room);
  if (decoded.status != LinkDecodeStatus::Decoded) {
    return {decoded.status, {}, decoded.message, decoded.detail};
  }
  // The old wrapper and site tag are already gone, so the new link carries only what `to` adds;
  // one for FlashGet ends in "=&tornave" whatever tag came in.
  return {LinkDecodeStatus::Decoded, EncodeLink(to, decoded.address), {}};
}

}  // namespace linkcoder
