// Link coding for addresses and links that come as streams, in pieces, so
// that a large one is never held whole: the encoder, and the decoder of a
// link whose end is not known before it comes. (LinkPieces.h codes those
// whose bytes can be read at any offset, side by side.)
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkScheme.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

// Receives a link or an address piece by piece, in order.
using PieceSink = std::function<void(std::string_view piece)>;

// EncodeLink for an address that arrives in pieces, so that a large one is
// never held whole: the pieces of the link go to the sink as they are ready.
class LinkEncoder {
 public:
  LinkEncoder(const LinkScheme& scheme, PieceSink sink);

  // The next piece of the address.
  void Feed(std::string_view bytes);
  // Ends the address and hands on the rest of the link.
  void Finish();

 private:
  void Emit(std::string_view bytes, std::size_t count);

  const LinkScheme& scheme_;
  PieceSink sink_;
  std::string pending_;  // bytes that do not yet make a whole group
  std::string text_;     // room for the piece of the link being handed on
};

class PayloadDecoder;

// DecodeLink for a link that arrives piece by piece and whose end is not known
// before it comes, as through a pipe. Whether the link decodes at all is known
// only at its end, so the decoded bytes are handed to `hold` as they are ready,
// with nothing cut, and Finish says which of them the address is; the caller
// holds them until then. Only the link's first bytes and a group's worth of
// its payload are kept here.
class LinkDecoder {
 public:
  // `scheme` nullptr: the one that the link starts with, as FindLinkScheme finds it.
  LinkDecoder(const LinkScheme* scheme, PrefixCase prefixCase, PieceSink hold);
  ~LinkDecoder();
  LinkDecoder(const LinkDecoder&) = delete;
  LinkDecoder& operator=(const LinkDecoder&) = delete;

  void Feed(std::string_view piece);

  struct Outcome {
    LinkDecodeResult result;   // its bytes stay empty
    const LinkScheme* scheme;  // the link's, when known
    // When Decoded, the address is this run of the bytes handed to `hold`.
    std::size_t addressStart;
    std::size_t addressSize;
  };
  // Ends the link.
  Outcome Finish();

 private:
  void Start();
  void FeedPayload(std::string_view text);

  const LinkScheme* scheme_;
  PrefixCase prefixCase_;
  PieceSink hold_;
  std::string head_;  // the link's first bytes, until its scheme is checked
  bool started_ = false;
  std::optional<LinkDecodeResult> refusal_;
  std::string decoded_;  // room for the piece being handed on
  std::unique_ptr<PayloadDecoder> payload_;
};

}  // namespace linkcoder
