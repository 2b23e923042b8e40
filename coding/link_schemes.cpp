#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <array>

#include "LinkPayload.h"

namespace linkcoder {

namespace {

// Bytes joined in a buffer of their own: the wrapper and the few bytes of the
// address that share its groups.
class SmallBytes {
 public:
  void Append(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += bytes.size();
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  // Two wrappers of ten bytes and the two address bytes between: at most 22.
  std::array<char, 24> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link) {
  const std::size_t wrapped =
      scheme.wrapperHead.size() + address.size() + scheme.wrapperTail.size();
  link.resize(scheme.linkPrefix.size() + TEncoder3to4::EncodedLength(wrapped) +
              scheme.linkTail.size());
  char* out = std::copy(scheme.linkPrefix.begin(), scheme.linkPrefix.end(), link.data());
  const TEncoderMIME& encoder = MimeEncoder();
  const auto encode = [&](std::string_view bytes) {
    out += encoder.EncodeInto(bytes, TEncoder::kWholeSource, out);
  };
  // The wrapper's head and as many of the address's bytes as fill its last
  // group; the address's whole groups where they are; the rest and the tail.
  SmallBytes front;
  front.Append(scheme.wrapperHead);
  const std::size_t shared = std::min(address.size(), (3 - scheme.wrapperHead.size() % 3) % 3);
  front.Append(address.substr(0, shared));
  address.remove_prefix(shared);
  SmallBytes back;
  if (address.empty()) {
    back = front;
  } else {
    encode(front.View());
    const std::size_t whole = address.size() - address.size() % 3;
    encode(address.substr(0, whole));
    back.Append(address.substr(whole));
  }
  back.Append(scheme.wrapperTail);
  encode(back.View());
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
