#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "LinkPayload.h"
#include "WrappedAddress.h"

namespace linkcoder {

void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link) {
  const WrappedAddress wrapped(scheme, address.size());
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
  const std::size_t end = wrapped.AddressGroupsEnd();
  std::array<char, kLongestWrapper + 2> joined;
  wrapped.Copy(0, start, joined.data(), readAddress);
  encode({joined.data(), start});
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

DecodedLink DecodeLinkInto(const LinkScheme* scheme, std::string_view link, LinkReading reading,
                           LinkRoom& room) {
  const bool wild = reading == LinkReading::Wild;
  if (wild) link = ReadWildLink(link, room.link);
  if (scheme == nullptr) scheme = FindLinkScheme(link);
  if (scheme == nullptr) {
    return {LinkDecodeStatus::WrongScheme, UnknownSchemeMessage, nullptr, link, {}};
  }
  room.address.clear();
  if (!StartsAsLinkOf(*scheme, link, wild ? PrefixCase::Any : PrefixCase::Exact)) {
    return {LinkDecodeStatus::WrongScheme, scheme->wrongSchemeMessage, scheme, link, {}};
  }
  PayloadDecoder payload(*scheme, wild, PayloadDecoder::Work::Decode, room.address);
  payload.Feed(PayloadOf(*scheme, link));
  const PayloadDecoder::End end = payload.Finish();
  if (end.status != LinkDecodeStatus::Decoded) {
    return {end.status, MessageFor(*scheme, end.status), scheme, link, {}};
  }
  const AddressRun run = AddressOf(*scheme, end);
  return {end.status, {}, scheme, link, std::string_view(room.address).substr(run.start, run.size)};
}

LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link, LinkReading reading) {
  LinkRoom room;
  const DecodedLink decoded = DecodeLinkInto(&scheme, link, reading, room);
  return {decoded.status, std::string(decoded.address), decoded.message};
}

LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link) {
  LinkRoom room;
  const DecodedLink decoded = DecodeLinkInto(nullptr, link, LinkReading::Wild, room);
  if (decoded.status != LinkDecodeStatus::Decoded) return {decoded.status, {}, decoded.message};
  return {LinkDecodeStatus::Decoded, EncodeLink(to, decoded.address), {}};
}

}  // namespace linkcoder
