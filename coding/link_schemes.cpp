#include "link_schemes.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "AsciiCase.h"

namespace linkcoder {
namespace {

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

// How much of a payload is Base64 text, and the cut at its end. A site tag of
// any length, or none, ends a FlashGet link. Without the tag and the stray "="
// that the encoder writes before it, the payload is the Base64 text of the
// wrapped address alone, so exactly the wrapper is cut. A tail with a space, a
// line break or any other byte is no tag: then the whole payload is decoded,
// and cut as for a seven-character tag.
struct PayloadEnd {
  std::size_t length;
  std::size_t tailCut;
};
PayloadEnd EndOfPayload(const LinkScheme& scheme, const PayloadTail& tail) {
  if (!scheme.siteTag) return {tail.size, scheme.tailCut};
  if (tail.lastAmpersand == std::string_view::npos) return {tail.size, scheme.wrapperTail.size()};
  if (!tail.tagAfterAmpersand) return {tail.size, scheme.tailCut};
  const bool strayEquals = tail.lastAmpersand % 4 == 1 && tail.equalsBeforeAmpersand;
  return {tail.lastAmpersand - (strayEquals ? 1 : 0), scheme.wrapperTail.size()};
}

std::string_view PayloadText(const LinkScheme& scheme, std::string_view link) {
  return link.substr(std::min(link.size(), scheme.payloadStart - 1));
}

Payload PayloadOf(const LinkScheme& scheme, std::string_view link) {
  const std::string_view text = PayloadText(scheme, link);
  PayloadTail tail{.size = text.size()};
  if (scheme.siteTag) {
    tail.lastAmpersand = text.rfind('&');
    if (tail.lastAmpersand != std::string_view::npos) {
      tail.tagAfterAmpersand =
          std::ranges::all_of(text.substr(tail.lastAmpersand + 1), IsTagCharacter);
      tail.equalsBeforeAmpersand = tail.lastAmpersand > 0 && text[tail.lastAmpersand - 1] == '=';
    }
  }
  const PayloadEnd end = EndOfPayload(scheme, tail);
  return {text.substr(0, end.length), end.tailCut};
}

// One decoder for every link: it holds no state between calls, and making one
// costs more than decoding a short link.
const TDecoderMIME& MimeDecoder() {
  static const TDecoderMIME decoder;
  return decoder;
}

LinkDecodeResult Refusal(LinkDecodeStatus status, std::string_view message) {
  return {status, {}, message};
}

// The payload of `link`, or else why the link is refused before decoding: the
// decoder fails on nothing but an uneven length, so that is checked first.
LinkDecodeStatus CheckLink(const LinkScheme& scheme, std::string_view link, PrefixCase prefixCase,
                           Payload& payload) {
  if (!PassesCheck(scheme, link, prefixCase)) return LinkDecodeStatus::WrongScheme;
  payload = PayloadOf(scheme, link);
  return payload.text.size() % 4 == 0 ? LinkDecodeStatus::Decoded : LinkDecodeStatus::BadPayload;
}

LinkDecodeResult Refusal(const LinkScheme& scheme, LinkDecodeStatus status) {
  return Refusal(status, status == LinkDecodeStatus::WrongScheme ? scheme.wrongSchemeMessage
                                                                 : BadPayloadMessage);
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

void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link) {
  link.clear();
  link.reserve(scheme.linkPrefix.size() +
               TEncoder3to4::EncodedLength(scheme.wrapperHead.size() + address.size() +
                                           scheme.wrapperTail.size()) +
               scheme.linkTail.size());
  LinkEncoder encoder(scheme, [&link](std::string_view piece) { link.append(piece); });
  // In pieces, so that the encoder's room for a piece stays small beside the link.
  constexpr std::size_t kPiece = 3 << 16;
  for (std::size_t at = 0; at < address.size(); at += kPiece) {
    encoder.Feed(address.substr(at, kPiece));
  }
  encoder.Finish();
}

std::string EncodeLink(const LinkScheme& scheme, std::string_view address) {
  std::string link;
  EncodeLinkInto(scheme, address, link);
  return link;
}

LinkDecodeResult DecodeLinkInPieces(const LinkScheme& scheme, std::string_view link,
                                    const PieceSink& sink, PrefixCase prefixCase,
                                    std::size_t pieceText) {
  Payload payload{};
  const LinkDecodeStatus status = CheckLink(scheme, link, prefixCase, payload);
  if (status != LinkDecodeStatus::Decoded) return Refusal(scheme, status);
  const TDecoderMIME& decoder = MimeDecoder();
  CuttingSink cut(scheme.headCut, payload.tailCut, sink);
  std::string bytes;
  for (std::string_view& rest = payload.text; !rest.empty();
       rest.remove_prefix(std::min(rest.size(), pieceText))) {
    bytes.clear();
    try {
      decoder.DecodeToStream(rest.substr(0, pieceText), bytes);
    } catch (const std::exception&) {
      return Refusal(scheme, LinkDecodeStatus::BadPayload);
    }
    // What the sink raises (a closed output) is the caller's, not a bad link.
    cut.Feed(bytes);
  }
  return {LinkDecodeStatus::Decoded, {}, {}};
}

LinkDecodeResult DecodeLinkInto(const LinkScheme& scheme, std::string_view link,
                                std::string& address, PrefixCase prefixCase) {
  address.clear();
  Payload payload{};
  const LinkDecodeStatus status = CheckLink(scheme, link, prefixCase, payload);
  if (status != LinkDecodeStatus::Decoded) return Refusal(scheme, status);
  try {
    MimeDecoder().DecodeToStream(payload.text, address);
  } catch (const std::exception&) {
    address.clear();
    return Refusal(scheme, LinkDecodeStatus::BadPayload);
  }
  if (address.size() <= scheme.headCut + payload.tailCut) {
    address.clear();
  } else {
    address.resize(address.size() - payload.tailCut);
    address.erase(0, scheme.headCut);
  }
  return {LinkDecodeStatus::Decoded, {}, {}};
}

LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link,
                            PrefixCase prefixCase) {
  std::string address;
  LinkDecodeResult result = DecodeLinkInto(scheme, link, address, prefixCase);
  result.bytes = std::move(address);
  return result;
}

namespace {

// Enough of a link's first bytes to find and check its scheme and to reach
// its payload.
constexpr std::size_t kHeadBytes = [] {
  std::size_t most = 0;
  for (const LinkScheme* scheme : LinkSchemes) {
    most = std::max(
        {most, scheme->checkText.size(), scheme->linkPrefix.size(), scheme->payloadStart - 1});
  }
  return most;
}();

}  // namespace

LinkDecoder::LinkDecoder(const LinkScheme* scheme, PrefixCase prefixCase, PieceSink hold)
    : scheme_(scheme), prefixCase_(prefixCase), hold_(std::move(hold)) {}

void LinkDecoder::Feed(std::string_view piece) {
  if (!started_) {
    const std::size_t taken = std::min(kHeadBytes - head_.size(), piece.size());
    head_.append(piece.substr(0, taken));
    piece.remove_prefix(taken);
    if (head_.size() < kHeadBytes) return;
    Start();
  }
  if (!refusal_) FeedPayload(piece);
}

void LinkDecoder::Start() {
  started_ = true;
  if (scheme_ == nullptr) scheme_ = FindLinkScheme(head_);
  if (scheme_ == nullptr) {
    refusal_ = Refusal(LinkDecodeStatus::WrongScheme, UnknownSchemeMessage);
  } else if (!PassesCheck(*scheme_, head_, prefixCase_)) {
    refusal_ = Refusal(*scheme_, LinkDecodeStatus::WrongScheme);
  } else {
    FeedPayload(PayloadText(*scheme_, head_));
  }
}

void LinkDecoder::FeedPayload(std::string_view text) {
  if (scheme_->siteTag) {
    const std::size_t ampersand = text.rfind('&');
    if (ampersand != std::string_view::npos) {
      tail_.lastAmpersand = tail_.size + ampersand;
      tail_.equalsBeforeAmpersand = (ampersand > 0 ? text[ampersand - 1] : lastCharacter_) == '=';
      tail_.tagAfterAmpersand = std::ranges::all_of(text.substr(ampersand + 1), IsTagCharacter);
      // A tag ends the Base64 text at the group that holds the "&": note how
      // many bytes come before that group.
      const std::size_t group = tail_.lastAmpersand - tail_.lastAmpersand % 4;
      const std::size_t beforeGroup = group > tail_.size ? group - tail_.size : 0;
      Decode(text.substr(0, beforeGroup));
      heldBeforeAmpersandGroup_ = held_;
      Decode(text.substr(beforeGroup));
    } else {
      if (tail_.tagAfterAmpersand) {
        tail_.tagAfterAmpersand = std::ranges::all_of(text, IsTagCharacter);
      }
      Decode(text);
    }
  } else {
    Decode(text);
  }
  tail_.size += text.size();
  if (!text.empty()) lastCharacter_ = text.back();
}

void LinkDecoder::Decode(std::string_view text) {
  if (!carry_.empty()) {
    const std::size_t taken = std::min(4 - carry_.size(), text.size());
    carry_.append(text.substr(0, taken));
    text.remove_prefix(taken);
    if (carry_.size() < 4) return;
    DecodeGroups(carry_);
    carry_.clear();
  }
  const std::size_t whole = text.size() - text.size() % 4;
  for (std::size_t at = 0; at < whole; at += kDecodePiece) {
    DecodeGroups(text.substr(at, std::min(kDecodePiece, whole - at)));
  }
  carry_.assign(text.substr(whole));
}

void LinkDecoder::DecodeGroups(std::string_view groups) {
  decoded_.clear();
  decoder_.DecodeToStream(groups, decoded_);
  held_ += decoded_.size();
  hold_(decoded_);
}

LinkDecoder::Outcome LinkDecoder::Finish() {
  if (!started_) Start();
  if (refusal_) return {*refusal_, 0, 0};
  const PayloadEnd end = EndOfPayload(*scheme_, tail_);
  if (end.length % 4 != 0) return {Refusal(*scheme_, LinkDecodeStatus::BadPayload), 0, 0};
  const std::size_t decoded = end.length == tail_.size ? held_ : heldBeforeAmpersandGroup_;
  const std::size_t cut = scheme_->headCut + end.tailCut;
  const LinkDecodeResult decodedResult{LinkDecodeStatus::Decoded, {}, {}};
  if (decoded <= cut) return {decodedResult, 0, 0};
  return {decodedResult, scheme_->headCut, decoded - cut};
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
