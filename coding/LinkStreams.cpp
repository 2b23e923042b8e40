/*
 * Encodes and decodes links piece by piece, so that a link need not be in memory whole. The
 * encoder hands out prefix, Base64 text and tail in that order, carrying over bytes that fill no
 * group of three. The decoder gathers the link's head first, finds or checks the scheme from it,
 * then streams the payload through. In both, Finish comes last and settles what the pieces left
 * open.
 */
#include <linkcoder/LinkStreams.h>

#include <algorithm>
#include <utility>

#include "LinkPayload.h"

namespace linkcoder {
namespace {

// Characters of a link's payload decoded at a time (a multiple of four), so
// that the room for what is handed on stays small.
constexpr std::size_t kDecodePiece = std::size_t{1} << 20;

}  // namespace

LinkEncoder::LinkEncoder(const LinkScheme& scheme, PieceSink sink)
    : scheme_(scheme), sink_(std::move(sink)), pending_(scheme.wrapperHead) {
  sink_(scheme_.linkPrefix);
}

void LinkEncoder::Feed(std::string_view bytes) {
  if (!pending_.empty()) {
    // Tops up pending_, which starts as the wrapper's head, to a multiple of three: with 4 bytes
    // pending 2 are missing, with 3 the outer % 3 gives 0. Three bytes make four Base64
    // characters, so no padding falls inside the payload.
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
  // Finish passes kWholeSource instead of a byte count, so the room is measured by the smaller of
  // the two. The next Emit overwrites text_, so the sink must use its view at once.
  const std::size_t length = TEncoder3to4::EncodedLength(std::min(count, bytes.size()));
  if (text_.size() < length) text_.resize(length);
  sink_(std::string_view(text_).substr(0, MimeEncoder().EncodeInto(bytes, count, text_.data())));
}

LinkDecoder::LinkDecoder(const LinkScheme* scheme, PrefixCase prefixCase, PieceSink hold)
    : scheme_(scheme), prefixCase_(prefixCase), hold_(std::move(hold)) {}

LinkDecoder::~LinkDecoder() = default;

void LinkDecoder::Feed(std::string_view piece) {
  if (!started_) {
    const std::size_t taken = std::min(kLinkHeadBytes - head_.size(), piece.size());
    head_.append(piece.substr(0, taken));
    piece.remove_prefix(taken);
    if (head_.size() < kLinkHeadBytes) return;
    Start();
  }
  if (!refusal_) FeedPayload(piece);
}

void LinkDecoder::Start() {
  started_ = true;
  if (scheme_ == nullptr) scheme_ = FindLinkScheme(head_);
  if (scheme_ == nullptr) {
    refusal_ = UnknownScheme();
  } else if (!StartsAsLinkOf(*scheme_, head_, prefixCase_)) {
    refusal_ = Refusal(*scheme_, LinkDecodeStatus::WrongScheme, WrongStartOf(*scheme_, head_));
  } else {
    payload_ =
        std::make_unique<PayloadDecoder>(*scheme_, false, PayloadDecoder::Work::Decode, decoded_);
    // Payload characters caught in the head go in before Feed passes on the rest of its piece.
    FeedPayload(PayloadOf(*scheme_, head_));
  }
}

void LinkDecoder::FeedPayload(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at += kDecodePiece) {
    payload_->Feed(text.substr(at, kDecodePiece));
    if (decoded_.empty()) continue;
    // Handed on before Finish has judged the payload: the receiver can rely on these bytes only
    // once the outcome is Decoded.
    hold_(decoded_);
    decoded_.clear();
  }
}

LinkDecoder::Outcome LinkDecoder::Finish() {
  // A link shorter than kLinkHeadBytes never filled the head, so its scheme is judged and its
  // payload fed only now.
  if (!started_) Start();
  if (refusal_) return {*refusal_, scheme_, 0, 0};
  const PayloadDecoder::End end = payload_->Finish();
  if (end.status != LinkDecodeStatus::Decoded) {
    return {Refusal(*scheme_, end.status, PlacedFailure(*scheme_, end, head_)), scheme_, 0, 0};
  }
  const AddressRun run = AddressOf(*scheme_, end);
  return {{LinkDecodeStatus::Decoded, {}, {}}, scheme_, run.start, run.size};
}

}  // namespace linkcoder
