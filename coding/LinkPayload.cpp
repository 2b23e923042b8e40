/*
 * Decodes or checks a link's payload fed in pieces of any size, and builds the results and failure
 * details that go with it. Feed splits each piece into Base64 text and site tag; the text is
 * regrouped in fours, decoded or just counted, and its first and last bytes are kept so that
 * Finish can compare them with the scheme's wrapper. Pieces must come in order, with Finish called
 * once after the last, since it may pad and use up the carried text. A foreign character stops
 * decoding at once but is reported only by Finish.
 */
#include "LinkPayload.h"

#include <linkcoder/ByteRuns.h>
#include <linkcoder/Utf8Sequence.h>

#include <algorithm>
#include <cstring>

#include "Coder3to4Simd.h"
#include "TextCharacter.h"

namespace linkcoder {
namespace {

// What may follow the "&" of a site tag: printable ASCII but another "&".
constexpr ByteClass kTagBytes = MakeByteClass({{'!', '%'}, {'\'', '~'}}, "");

// How many bytes whole `groups` decode to, without decoding them: three a
// group, one when its third character is "=", two when only its fourth is.
std::size_t DecodedLength(std::string_view groups) {
  std::size_t bytes = groups.size() / 4 * 3;
  for (std::size_t at = groups.find('='); at != std::string_view::npos;) {
    const std::size_t group = at - at % 4;
    bytes -= groups[group + 2] == '=' ? 2 : groups[group + 3] == '=' ? 1 : 0;
    // Going on from the next group keeps the second "=" of "QQ==" from being counted again: 3 - 2
    // gives its one byte.
    at = groups.find('=', group + 4);
  }
  return bytes;
}

}  // namespace

bool IsAlphabetOnly(std::string_view text, char* scratch) {
  // This counts characters taken, not bytes made, so the matching can go on from there.
  const std::size_t decoded = DecodeAlphabetGroupsSimd(text.data(), text.size(), scratch);
  return RunEnd<kBase64AlphabetBytes>(text, decoded) == text.size();
}

std::string_view PayloadOf(const LinkScheme& scheme, std::string_view link) {
  // Clamped because substr throws when its start is past the end, as with a link cut within its
  // prefix.
  return link.substr(std::min(link.size(), scheme.payloadStart));
}

std::string_view BeforePayloadOf(const LinkScheme& scheme, std::string_view link) {
  return link.substr(0, std::min(link.size(), scheme.payloadStart));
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

LinkDecodeResult Refusal(const LinkScheme& scheme, LinkDecodeStatus status, FailureDetail detail) {
  return {status, {}, MessageFor(scheme, status), std::move(detail)};
}

FailureDetail WrongStartOf(const LinkScheme& asked, std::string_view link) {
  const LinkScheme* own = FindLinkScheme(link);
  // Schemes are compared by address, so a copy of a scheme would not be known as the same one.
  if (own == nullptr || own == &asked) return {};
  return {.kind = FailureDetail::Kind::OtherScheme, .scheme = own};
}

FailureDetail PlacedFailure(const LinkScheme& scheme, const PayloadDecoder::End& end,
                            std::string_view head) {
  FailureDetail detail = end.detail;
  if (detail.kind != FailureDetail::Kind::ForeignCharacter) return detail;
  // Past the head, what the payload holds before the character is Base64
  // or a site tag: ASCII, a character a byte.
  const std::size_t at = BeforePayloadOf(scheme, head).size() + end.failedAt;
  // Places count from 1: with a head of 12 ASCII bytes and the character at offset 20, 12 + 20 -
  // 12 + 1 gives 21.
  detail.place = at < head.size() ? PlaceOf(head, at) : CharacterCount(head) + at - head.size() + 1;
  return detail;
}

LinkDecodeResult UnknownScheme() {
  return {LinkDecodeStatus::WrongScheme, {}, UnknownSchemeMessage};
}

AddressRun AddressOf(const LinkScheme& scheme, const PayloadDecoder::End& end) {
  // Only for an end that is Decoded: CarriesWrapper has then shown that the bytes hold both ends,
  // so the subtraction cannot wrap below zero.
  return {scheme.wrapperHead.size(),
          end.decoded - scheme.wrapperHead.size() - scheme.wrapperTail.size()};
}

const TEncoderMIME& MimeEncoder() {
  static const TEncoderMIME encoder;
  return encoder;
}

const TDecoderMIME& MimeDecoder() {
  static const TDecoderMIME decoder;
  return decoder;
}

// Both the scheme and the output are kept by reference and must outlive the decoder.
PayloadDecoder::PayloadDecoder(const LinkScheme& scheme, bool padMissing, Work work,
                               std::string& out)
    : scheme_(scheme), padMissing_(padMissing), work_(work), out_(out) {}

void PayloadDecoder::Feed(std::string_view piece) {
  if (state_ == State::Bad) {
    // The rest of the character that failed it, which a piece may have cut.
    const std::size_t taken = std::min(piece.size(), foreign_.size() - foreignKept_);
    std::memcpy(foreign_.data() + foreignKept_, piece.data(), taken);
    foreignKept_ += taken;
    fed_ += piece.size();
    return;
  }
  std::size_t at = 0;
  while (at < piece.size() && state_ != State::Bad) {
    if (state_ == State::Tag) {
      const std::size_t end = RunEnd<kTagBytes>(piece, at);
      // The tag state is left only for Bad, so a second "&" is refused here.
      if (end != piece.size()) Refuse(piece, end);
      break;
    }
    const std::size_t text = RunEnd<kBase64TextBytes>(piece, at);
    TakeText(piece.substr(at, text - at));
    at = text;
    if (at == piece.size()) break;
    if (piece[at] != '&' || !scheme_.siteTag) {
      Refuse(piece, at);
      break;
    }
    state_ = State::Tag;
    ++at;
  }
  // Moved on only after the loop, as Refuse adds its offset within the piece to the bytes before
  // it.
  fed_ += piece.size();
}

void PayloadDecoder::Refuse(std::string_view piece, std::size_t at) {
  state_ = State::Bad;
  failedAt_ = fed_ + at;
  foreignKept_ = std::min(piece.size() - at, foreign_.size());
  std::memcpy(foreign_.data(), piece.data() + at, foreignKept_);
}

bool PayloadDecoder::TakeAlphabet(std::size_t count) {
  if (work_ != Work::Check || state_ != State::Text || carried_ != 0 || count % 4 != 0 ||
      headKept_ < head_.size())
    return false;
  fed_ += count;
  textLength_ += count;
  // Without padding each group gives exactly three bytes: 1000 characters count as 750.
  decoded_ += count / 4 * 3;
  // Bytes from before the uncounted gap must not be joined to later ones, or a wrapper tail could
  // be matched that the payload does not have.
  tailKept_ = 0;  // the bytes of the next piece will be the last
  return true;
}

void PayloadDecoder::TakeText(std::string_view text) {
  textLength_ += text.size();
  // With "AB" carried, the piece "CDEFG" first completes and decodes "ABCD", then leaves "EFG"
  // carried.
  if (carried_ > 0) {
    const std::size_t taken = std::min(carry_.size() - carried_, text.size());
    std::memcpy(carry_.data() + carried_, text.data(), taken);
    carried_ += taken;
    text.remove_prefix(taken);
    if (carried_ < carry_.size()) return;
    DecodeGroups({carry_.data(), carry_.size()});
    carried_ = 0;
  }
  const std::size_t whole = text.size() - text.size() % 4;
  if (whole > 0) DecodeGroups(text.substr(0, whole));
  carried_ = text.size() - whole;
  std::memcpy(carry_.data(), text.data() + whole, carried_);
}

void PayloadDecoder::DecodeGroups(std::string_view groups) {
  if (work_ == Work::Decode) return Decode(groups);
  // Each group gives at least one byte: so many groups at each end hold the
  // bytes the wrapper is checked on, and the groups between are only counted.
  constexpr std::size_t kEnough = 4 * kLongestWrapper;
  // With a longest wrapper of 2 bytes, kEnough is 8: of 40 first characters, 8 are decoded, 24
  // counted and the last 8 decoded.
  if (headKept_ < kLongestWrapper) {
    const std::string_view first = groups.substr(0, kEnough);
    Decode(first);
    groups.remove_prefix(first.size());
  }
  if (groups.size() > kEnough) {
    // The groups decoded after this gap fill the whole tail, so nothing from before it remains
    // there.
    decoded_ += DecodedLength(groups.substr(0, groups.size() - kEnough));
    groups.remove_prefix(groups.size() - kEnough);
  }
  Decode(groups);
}

void PayloadDecoder::Decode(std::string_view groups) {
  if (groups.empty()) return;
  std::string& into = work_ == Work::Decode ? out_ : scratch_;
  if (work_ == Work::Check) scratch_.clear();
  const std::size_t start = into.size();
  MimeDecoder().DecodeToStream(groups, into);
  // The view is taken after decoding, since appending may move the string's storage.
  NoteDecoded(std::string_view(into).substr(start));
}

void PayloadDecoder::NoteDecoded(std::string_view bytes) {
  decoded_ += bytes.size();
  if (headKept_ < head_.size()) {
    const std::size_t taken = std::min(head_.size() - headKept_, bytes.size());
    std::memcpy(head_.data() + headKept_, bytes.data(), taken);
    headKept_ += taken;
  }
  if (bytes.size() >= tail_.size()) {
    std::memcpy(tail_.data(), bytes.data() + bytes.size() - tail_.size(), tail_.size());
    tailKept_ = tail_.size();
    return;
  }
  const std::size_t kept = std::min(tailKept_, tail_.size() - bytes.size());
  // The ranges may overlap, hence memmove. With a tail of four holding "wxyz", the new bytes "AB"
  // leave "yzAB".
  std::memmove(tail_.data(), tail_.data() + tailKept_ - kept, kept);
  std::memcpy(tail_.data() + kept, bytes.data(), bytes.size());
  tailKept_ = kept + bytes.size();
}

bool PayloadDecoder::CarriesWrapper() const {
  const std::string_view head = scheme_.wrapperHead;
  const std::string_view tail = scheme_.wrapperTail;
  // The length test keeps the two ends from sharing bytes: a lone "AA" must not pass as both head
  // "AA" and tail "AA".
  return decoded_ >= head.size() + tail.size() &&
         std::string_view(head_.data(), headKept_).starts_with(head) &&
         std::string_view(tail_.data(), tailKept_).ends_with(tail);
}

PayloadDecoder::End PayloadDecoder::Finish() {
  using Kind = FailureDetail::Kind;
  if (state_ == State::Bad) {
    const std::string_view kept(foreign_.data(), foreignKept_);
    // Up to four bytes were kept, which may run past the character; its length trims them, and a
    // length of 0 still reports one byte.
    const std::size_t length = Utf8SequenceLength(kept, 0);
    return {
        LinkDecodeStatus::BadPayload,
        0,
        0,
        {.kind = Kind::ForeignCharacter, .found = kept.substr(0, std::max<std::size_t>(length, 1))},
        failedAt_};
  }
  // The "=" that the encoder writes before a site tag, after text already whole.
  if (state_ == State::Tag && carried_ == 1 && carry_[0] == '=') {
    carried_ = 0;
    // For "QUJD=&x" the text counts as 4 characters, so it stays whole groups.
    --textLength_;
  }
  if (carried_ > 0) {
    // One character over carries only six bits, less than a byte, so no padding can complete it.
    if (!padMissing_ || carried_ == 1) {
      const Kind kind = padMissing_ ? Kind::OneOverGroups : Kind::UnevenLength;
      return {LinkDecodeStatus::BadPayload, 0, 0, {.kind = kind, .length = textLength_}};
    }
    // Ten characters leave two carried, which become a group ending in "=="; textLength_ stays 10.
    std::fill(carry_.begin() + static_cast<std::ptrdiff_t>(carried_), carry_.end(), '=');
    DecodeGroups({carry_.data(), carry_.size()});
    carried_ = 0;
  }
  // The wrapper can be judged only once the last group is in. In Decode work the output already
  // holds the decoded bytes by now, even when this refuses them.
  if (!CarriesWrapper()) {
    return {LinkDecodeStatus::WrongScheme,
            decoded_,
            textLength_,
            {.kind = Kind::MissingWrapper, .scheme = &scheme_}};
  }
  return {LinkDecodeStatus::Decoded, decoded_, textLength_};
}

}  // namespace linkcoder
