#include "link_schemes.h"

#include <algorithm>
#include <exception>

namespace linkcoder {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix, {}, Lower, Lower);
}

bool PassesCheck(const LinkScheme& scheme, std::string_view link, PrefixCase prefixCase) {
  return link.starts_with(scheme.checkText) ||
         (prefixCase == PrefixCase::Any && StartsWithAnyCase(link, scheme.linkPrefix));
}

// The Base64 text of a link and how many decoded bytes to cut at its end.
struct Payload {
  std::string_view text;
  std::size_t tailCut;
};

bool IsTagCharacter(char c) { return c >= '!' && c <= '~'; }

// A site tag of any length, or none, ends a FlashGet link. Without the tag
// and the stray "=" that the encoder writes before it, the payload is the
// Base64 text of the wrapped address alone, so exactly the wrapper is cut. A
// tail with a space, a line break or any other byte is no tag: then the whole
// payload is decoded, and cut as for a seven-character tag.
Payload PayloadOf(const LinkScheme& scheme, std::string_view link) {
  std::string_view text = link.substr(std::min(link.size(), scheme.payloadStart - 1));
  if (!scheme.siteTag) return {text, scheme.tailCut};
  const std::size_t ampersand = text.rfind('&');
  if (ampersand != std::string_view::npos) {
    if (!std::ranges::all_of(text.substr(ampersand + 1), IsTagCharacter)) {
      return {text, scheme.tailCut};
    }
    text = text.substr(0, ampersand);
    if (text.size() % 4 == 1 && text.ends_with('=')) text.remove_suffix(1);
  }
  return {text, scheme.wrapperTail.size()};
}

// Hands on what it is given, less the first `head` and the last `tail` bytes
// of all of it together.
class CuttingSink {
 public:
  CuttingSink(std::size_t head, std::size_t tail, const PieceSink& sink)
      : head_(head), tail_(tail), sink_(sink) {}

  void Feed(std::string_view bytes) {
    const std::size_t dropped = std::min(head_, bytes.size());
    head_ -= dropped;
    bytes.remove_prefix(dropped);
    if (held_.size() + bytes.size() <= tail_) {
      held_.append(bytes);
      return;
    }
    // Everything but the last tail_ bytes of held_ + bytes goes on.
    const std::size_t fromHeld = std::min(held_.size(), held_.size() + bytes.size() - tail_);
    if (fromHeld > 0) sink_(std::string_view(held_).substr(0, fromHeld));
    held_.erase(0, fromHeld);
    const std::size_t fromBytes = bytes.size() - (tail_ - held_.size());
    if (fromBytes > 0) sink_(bytes.substr(0, fromBytes));
    held_.append(bytes.substr(fromBytes));
  }

 private:
  std::size_t head_;
  const std::size_t tail_;
  const PieceSink& sink_;
  std::string held_;  // the last bytes seen, at most tail_: they may yet be cut
};

}  // namespace

LinkEncoder::LinkEncoder(const LinkScheme& scheme, PieceSink sink)
    : scheme_(scheme), sink_(std::move(sink)), pending_(scheme.wrapperHead) {
  sink_(scheme_.linkPrefix);
}

void LinkEncoder::Feed(std::string_view bytes) {
  if (!pending_.empty()) {
    const std::size_t missing = std::min(bytes.size(), (3 - pending_.size() % 3) % 3);
    pending_.append(bytes.substr(0, missing));
    bytes.remove_prefix(missing);
    if (pending_.size() % 3 != 0) return;
    Emit(pending_, pending_.size());
    pending_.clear();
  }
  const std::size_t whole = bytes.size() - bytes.size() % 3;
  Emit(bytes, whole);
  pending_.assign(bytes.substr(whole));
}

void LinkEncoder::Finish() {
  pending_.append(scheme_.wrapperTail);
  Emit(pending_, TEncoder::kWholeSource);
  pending_.clear();
  sink_(scheme_.linkTail);
}

void LinkEncoder::Emit(std::string_view bytes, std::size_t count) {
  if (count == 0) return;
  const std::size_t length = TEncoder3to4::EncodedLength(std::min(count, bytes.size()));
  if (text_.size() < length) text_.resize(length);
  sink_(std::string_view(text_).substr(0, encoder_.EncodeInto(bytes, count, text_.data())));
}

std::string EncodeLink(const LinkScheme& scheme, std::string_view address) {
  std::string link;
  LinkEncoder encoder(scheme, [&link](std::string_view piece) { link.append(piece); });
  encoder.Feed(address);
  encoder.Finish();
  return link;
}

LinkDecodeResult DecodeLinkInPieces(const LinkScheme& scheme, std::string_view link,
                                    const PieceSink& sink, PrefixCase prefixCase,
                                    std::size_t pieceText) {
  if (!PassesCheck(scheme, link, prefixCase)) {
    return {LinkDecodeStatus::WrongScheme, {}, scheme.wrongSchemeMessage};
  }
  const LinkDecodeResult badPayload{LinkDecodeStatus::BadPayload, {}, BadPayloadMessage};
  Payload payload = PayloadOf(scheme, link);
  // The decoder fails on nothing but an uneven length: check it before any
  // piece goes out.
  if (payload.text.size() % 4 != 0) return badPayload;
  const TDecoderMIME decoder;
  CuttingSink cut(scheme.headCut, payload.tailCut, sink);
  std::string bytes;
  for (std::string_view& rest = payload.text; !rest.empty();
       rest.remove_prefix(std::min(rest.size(), pieceText))) {
    bytes.clear();
    try {
      decoder.DecodeToStream(rest.substr(0, pieceText), bytes);
    } catch (const std::exception&) {
      return badPayload;
    }
    // What the sink raises (a closed output) is the caller's, not a bad link.
    cut.Feed(bytes);
  }
  return {LinkDecodeStatus::Decoded, {}, {}};
}

LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link,
                            PrefixCase prefixCase) {
  std::string address;
  LinkDecodeResult result = DecodeLinkInPieces(
      scheme, link, [&address](std::string_view piece) { address.append(piece); }, prefixCase);
  result.bytes = std::move(address);
  return result;
}

const LinkScheme* FindLinkScheme(std::string_view link) {
  for (const PrefixCase prefixCase : {PrefixCase::Exact, PrefixCase::Any}) {
    for (const LinkScheme* scheme : LinkSchemes) {
      if (PassesCheck(*scheme, link, prefixCase)) return scheme;
    }
  }
  return nullptr;
}

LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link) {
  const LinkScheme* from = FindLinkScheme(link);
  if (from == nullptr) return {LinkDecodeStatus::WrongScheme, {}, UnknownSchemeMessage};
  LinkDecodeResult result = DecodeLink(*from, link, PrefixCase::Any);
  if (result.status == LinkDecodeStatus::Decoded) result.bytes = EncodeLink(to, result.bytes);
  return result;
}

std::string SpellLinkPrefix(std::string_view text) {
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string_view prefix = scheme->linkPrefix;
    if (StartsWithAnyCase(text, prefix))
      return std::string(prefix).append(text.substr(prefix.size()));
  }
  return std::string(text);
}

const LinkScheme* LinkSchemeNamed(std::string_view name) {
  const auto found = std::ranges::find_if(LinkSchemes, [name](const LinkScheme* scheme) {
    return name.size() == scheme->name.size() && StartsWithAnyCase(name, scheme->name);
  });
  return found == LinkSchemes.end() ? nullptr : *found;
}

}  // namespace linkcoder
