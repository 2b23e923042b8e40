#include "link_schemes.h"

#include <algorithm>
#include <exception>

#include "CoderMIME.h"

namespace linkcoder {
namespace {

// Every link the FlashGet encoder writes ends in "=&tornave" after Base64 text
// that is already padded, so its payload is one character too long to decode.
// Dropping that stray "=" lets such links decode; links without it are as before.
std::string_view DropStrayFill(const LinkScheme& scheme, std::string_view payload,
                               std::string& mended) {
  const std::size_t tag = scheme.tagLength;
  if (tag == 0 || payload.size() <= tag || payload.size() % 4 != 1 ||
      payload[payload.size() - tag - 1] != '=' || payload[payload.size() - tag] != '&') {
    return payload;
  }
  mended.assign(payload);
  mended.erase(payload.size() - tag - 1, 1);
  return mended;
}

}  // namespace

std::string EncodeLink(const LinkScheme& scheme, std::string_view address) {
  std::string wrapped;
  wrapped.reserve(scheme.wrapperHead.size() + address.size() + scheme.wrapperTail.size());
  wrapped.append(scheme.wrapperHead).append(address).append(scheme.wrapperTail);
  std::string link(scheme.linkPrefix);
  link.append(TEncoder::EncodeText<TEncoderMIME>(wrapped)).append(scheme.linkTail);
  return link;
}

LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link) {
  if (!link.starts_with(scheme.checkText)) {
    return {LinkDecodeStatus::WrongScheme, {}, scheme.wrongSchemeMessage};
  }
  try {
    const std::string_view payload = link.substr(std::min(link.size(), scheme.payloadStart - 1));
    std::string mended;
    std::string bytes = TDecoder::DecodeText<TDecoderMIME>(DropStrayFill(scheme, payload, mended));
    if (bytes.size() <= scheme.headCut + scheme.tailCut) {
      return {LinkDecodeStatus::Decoded, {}, {}};
    }
    bytes.erase(bytes.size() - scheme.tailCut);
    bytes.erase(0, scheme.headCut);
    return {LinkDecodeStatus::Decoded, std::move(bytes), {}};
  } catch (const std::exception&) {
    return {LinkDecodeStatus::BadPayload, {}, BadPayloadMessage};
  }
}

const LinkScheme* FindLinkScheme(std::string_view link) {
  const auto found = std::ranges::find_if(
      LinkSchemes, [link](const LinkScheme* scheme) { return link.starts_with(scheme->checkText); });
  return found == LinkSchemes.end() ? nullptr : *found;
}

const LinkScheme* LinkSchemeNamed(std::string_view name) {
  const auto found = std::ranges::find_if(
      LinkSchemes, [name](const LinkScheme* scheme) { return scheme->name == name; });
  return found == LinkSchemes.end() ? nullptr : *found;
}

}  // namespace linkcoder
