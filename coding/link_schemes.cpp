#include <linkcoder/AsciiCase.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <utility>

#include "LinkPayload.h"

namespace linkcoder {
namespace {

bool PassesCheck(const LinkScheme& scheme, std::string_view link, PrefixCase prefixCase) {
  return link.starts_with(scheme.checkText) ||
         (prefixCase == PrefixCase::Any && StartsWithAnyCase(link, scheme.linkPrefix));
}

std::string_view PayloadText(const LinkScheme& scheme, std::string_view link) {
  return link.substr(std::min(link.size(), scheme.payloadStart - 1));
}

std::string_view MessageFor(const LinkScheme& scheme, LinkDecodeStatus status) {
  switch (status) {
    case LinkDecodeStatus::Decoded:
      return {};
    case LinkDecodeStatus::WrongScheme:
      return scheme.wrongSchemeMessage;
    case LinkDecodeStatus::BadPayload:
      break;
  }
  return BadPayloadMessage;
}

LinkDecodeResult Refusal(const LinkScheme& scheme, LinkDecodeStatus status) {
  return {status, {}, MessageFor(scheme, status)};
}

LinkDecodeResult UnknownScheme() {
  return {LinkDecodeStatus::WrongScheme, {}, UnknownSchemeMessage};
}

// The run of the decoded bytes that the address is: all but the wrapper.
struct AddressRun {
  std::size_t start;
  std::size_t size;
};
AddressRun AddressOf(const LinkScheme& scheme, const PayloadDecoder::End& end) {
  return {scheme.wrapperHead.size(),
          end.decoded - scheme.wrapperHead.size() - scheme.wrapperTail.size()};
}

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
  sink_(std::string_view(text_).substr(0, MimeEncoder().EncodeInto(bytes, count, text_.data())));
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

DecodedLink DecodeLinkInto(const LinkScheme* scheme, std::string_view link, LinkReading reading,
                           LinkRoom& room) {
  const bool wild = reading == LinkReading::Wild;
  if (wild) link = ReadWildLink(link, room.link);
  if (scheme == nullptr) scheme = FindLinkScheme(link);
  if (scheme == nullptr) {
    return {LinkDecodeStatus::WrongScheme, UnknownSchemeMessage, nullptr, link, {}};
  }
  room.address.clear();
  if (!PassesCheck(*scheme, link, wild ? PrefixCase::Any : PrefixCase::Exact)) {
    return {LinkDecodeStatus::WrongScheme, scheme->wrongSchemeMessage, scheme, link, {}};
  }
  PayloadDecoder payload(*scheme, wild, PayloadDecoder::Work::Decode, room.address);
  payload.Feed(PayloadText(*scheme, link));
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

LinkDecodeResult DecodeLinkInPieces(const LinkScheme* scheme, std::string_view link,
                                    const PieceSink& sink, PrefixCase prefixCase,
                                    std::size_t pieceText) {
  if (scheme == nullptr) scheme = FindLinkScheme(link);
  if (scheme == nullptr) return UnknownScheme();
  if (!PassesCheck(*scheme, link, prefixCase)) {
    return Refusal(*scheme, LinkDecodeStatus::WrongScheme);
  }
  // The whole payload is checked first, decoding only what the checks need;
  // then decoded piece by piece, the bytes of the wrapper left out.
  const std::string_view text = PayloadText(*scheme, link);
  std::string unused;
  PayloadDecoder check(*scheme, false, PayloadDecoder::Work::Check, unused);
  check.Feed(text);
  const PayloadDecoder::End end = check.Finish();
  if (end.status != LinkDecodeStatus::Decoded) return Refusal(*scheme, end.status);
  const AddressRun run = AddressOf(*scheme, end);
  std::string bytes;
  std::size_t decoded = 0;  // bytes before those of the piece at hand
  for (std::string_view rest = text.substr(0, end.textLength); !rest.empty();
       rest.remove_prefix(std::min(rest.size(), pieceText))) {
    bytes.clear();
    MimeDecoder().DecodeToStream(rest.substr(0, pieceText), bytes);
    // The part of the piece within the address.
    const std::size_t from = std::clamp(run.start, decoded, decoded + bytes.size()) - decoded;
    const std::size_t to =
        std::clamp(run.start + run.size, decoded, decoded + bytes.size()) - decoded;
    if (to > from) sink(std::string_view(bytes).substr(from, to - from));
    decoded += bytes.size();
  }
  return {LinkDecodeStatus::Decoded, {}, {}};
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

LinkDecoder::~LinkDecoder() = default;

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
    refusal_ = UnknownScheme();
  } else if (!PassesCheck(*scheme_, head_, prefixCase_)) {
    refusal_ = Refusal(*scheme_, LinkDecodeStatus::WrongScheme);
  } else {
    payload_ =
        std::make_unique<PayloadDecoder>(*scheme_, false, PayloadDecoder::Work::Decode, decoded_);
    FeedPayload(PayloadText(*scheme_, head_));
  }
}

void LinkDecoder::FeedPayload(std::string_view text) {
  // In parts of a bounded size, so that the room for what is handed on stays small.
  for (std::size_t at = 0; at < text.size(); at += kDecodePiece) {
    payload_->Feed(text.substr(at, kDecodePiece));
    if (decoded_.empty()) continue;
    hold_(decoded_);
    decoded_.clear();
  }
}

LinkDecoder::Outcome LinkDecoder::Finish() {
  if (!started_) Start();
  if (refusal_) return {*refusal_, 0, 0};
  const PayloadDecoder::End end = payload_->Finish();
  if (end.status != LinkDecodeStatus::Decoded) return {Refusal(*scheme_, end.status), 0, 0};
  const AddressRun run = AddressOf(*scheme_, end);
  return {{LinkDecodeStatus::Decoded, {}, {}}, run.start, run.size};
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
  LinkRoom room;
  const DecodedLink decoded = DecodeLinkInto(nullptr, link, LinkReading::Wild, room);
  if (decoded.status != LinkDecodeStatus::Decoded) return {decoded.status, {}, decoded.message};
  return {LinkDecodeStatus::Decoded, EncodeLink(to, decoded.address), {}};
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
  for (const LinkScheme* scheme : LinkSchemes) {
    if (name.size() == scheme->name.size() && StartsWithAnyCase(name, scheme->name)) return scheme;
  }
  return nullptr;
}

}  // namespace linkcoder
