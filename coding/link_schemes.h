// The download-link schemes of Thunder, FlashGet and QQ Xuanfeng: what a link
// of each looks like, how an address becomes one, and how one becomes an
// address again. Everything works on bytes; positions count bytes from 1.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "CoderMIME.h"

namespace linkcoder {

struct LinkScheme {
  std::string_view name;                // as the command line spells it
  std::string_view checkText;           // what the start of a link must equal
  std::size_t payloadStart;             // where the Base64 payload begins, from 1
  std::size_t headCut;                  // decoded bytes dropped at the front
  std::size_t tailCut;                  // and at the end
  std::string_view wrongSchemeMessage;  // shown when the check fails
  std::string_view linkPrefix;
  std::string_view wrapperHead;
  std::string_view wrapperTail;
  std::string_view linkTail;
  // Links of the scheme end in "&" and a site tag of any length, or in none.
  bool siteTag;
};

inline constexpr std::string_view BadPayloadMessage = "请确认你输入的没有空格！";
inline constexpr std::string_view UnknownSchemeMessage = "你输入的不是迅雷、快车或QQ旋风链！";

inline constexpr LinkScheme Thunder{
    .name = "thunder",
    // Only "thunder" is compared: the "://" after it is skipped unexamined.
    .checkText = "thunder",
    .payloadStart = 11,
    .headCut = 2,
    .tailCut = 2,
    .wrongSchemeMessage = "你输入的不是迅雷链！",
    .linkPrefix = "thunder://",
    .wrapperHead = "AA",
    .wrapperTail = "ZZ",
    .linkTail = "",
    .siteTag = false,
};

inline constexpr LinkScheme FlashGet{
    .name = "flashget",
    .checkText = "Flashget://",
    .payloadStart = 12,
    .headCut = 10,
    // The closing "[FLASHGET]" (10) and the 6 bytes that "&tornave" decodes to,
    // for a link whose tail is no site tag and is decoded with the rest.
    .tailCut = 16,
    .wrongSchemeMessage = "你输入的不是快车链！",
    .linkPrefix = "Flashget://",
    .wrapperHead = "[FLASHGET]",
    .wrapperTail = "[FLASHGET]",
    .linkTail = "=&tornave",
    .siteTag = true,
};

inline constexpr LinkScheme QQXuanfeng{
    .name = "qqdl",
    .checkText = "qqdl://",
    .payloadStart = 8,
    .headCut = 0,
    .tailCut = 0,
    .wrongSchemeMessage = "你输入的不是QQ旋风链！",
    .linkPrefix = "qqdl://",
    .wrapperHead = "",
    .wrapperTail = "",
    .linkTail = "",
    .siteTag = false,
};

// In the order in which a link's scheme is looked for.
inline constexpr std::array<const LinkScheme*, 3> LinkSchemes{&Thunder, &FlashGet, &QQXuanfeng};

enum class LinkDecodeStatus { Decoded, WrongScheme, BadPayload };

struct LinkDecodeResult {
  LinkDecodeStatus status;
  std::string bytes;         // the address, when Decoded
  std::string_view message;  // the message to show, when not Decoded (UTF-8)

  bool operator==(const LinkDecodeResult&) const = default;
};

// The link for `address`, whatever it holds. Never fails.
std::string EncodeLink(const LinkScheme& scheme, std::string_view address);

// EncodeLink into `link`, whose room is kept from call to call.
void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link);

// How the start of a link is checked. The window's buttons take the check
// text exactly; a caller that found the scheme itself also takes the link
// prefix in any case, as browsers and web pages hand links on ("THUNDER://").
enum class PrefixCase { Exact, Any };

// The address that `link` carries, or WrongScheme when it does not start with
// the scheme's check text, or BadPayload when its payload is not Base64 of a
// length that is a multiple of four. A site tag ("&" and printable ASCII after
// the last "&") is dropped before decoding, with a stray "=" before it; then
// exactly the wrapper is cut.
LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link,
                            PrefixCase prefixCase = PrefixCase::Exact);

// DecodeLink into `address` (its bytes stay empty in the result), whose room
// is kept from call to call: a caller that decodes line after line allocates
// nothing for each.
LinkDecodeResult DecodeLinkInto(const LinkScheme& scheme, std::string_view link,
                                std::string& address, PrefixCase prefixCase = PrefixCase::Exact);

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
  TEncoderMIME encoder_;
  std::string pending_;  // bytes that do not yet make a whole group
  std::string text_;     // room for the piece of the link being handed on
};

// Characters of a link's payload decoded at a time (a multiple of four).
inline constexpr std::size_t kDecodePiece = std::size_t{1} << 20;

// DecodeLink that hands the address to `sink` in pieces instead of returning
// it (the result's bytes stay empty), decoding `pieceText` characters at a
// time. A wrong scheme or an uneven payload is found before the first piece,
// so then the sink is never called.
LinkDecodeResult DecodeLinkInPieces(const LinkScheme& scheme, std::string_view link,
                                    const PieceSink& sink,
                                    PrefixCase prefixCase = PrefixCase::Exact,
                                    std::size_t pieceText = kDecodePiece);

// What decides where the Base64 text of a payload ends: its length so far and
// its last "&", which may start a site tag.
struct PayloadTail {
  std::size_t size = 0;
  std::size_t lastAmpersand = std::string_view::npos;
  bool tagAfterAmpersand = false;      // all after it is printable ASCII, no space
  bool equalsBeforeAmpersand = false;  // a "=" just before it
};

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

  void Feed(std::string_view piece);

  struct Outcome {
    LinkDecodeResult result;  // its bytes stay empty
    // When Decoded, the address is this run of the bytes handed to `hold`.
    std::size_t addressStart;
    std::size_t addressSize;
  };
  // Ends the link.
  Outcome Finish();

 private:
  void Start();
  void FeedPayload(std::string_view text);
  void Decode(std::string_view text);
  void DecodeGroups(std::string_view groups);

  const LinkScheme* scheme_;
  PrefixCase prefixCase_;
  PieceSink hold_;
  TDecoderMIME decoder_;
  std::string head_;  // the link's first bytes, until its scheme is checked
  bool started_ = false;
  std::optional<LinkDecodeResult> refusal_;
  std::string carry_;    // payload characters short of a whole group
  std::string decoded_;  // room for the piece being handed on
  PayloadTail tail_;
  char lastCharacter_ = 0;
  std::size_t held_ = 0;  // bytes handed on so far
  std::size_t heldBeforeAmpersandGroup_ = 0;
};

// The scheme of a link that came without one: the first whose check text
// `link` starts with, else the first whose link prefix it starts with in any
// case; nullptr when none. Decode with PrefixCase::Any what this found.
const LinkScheme* FindLinkScheme(std::string_view link);

// The link of scheme `to` for the address that `link` carries, its scheme
// found by FindLinkScheme, in the result's bytes; or why there is none.
LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link);

// `text` with a link prefix written in any case ("THUNDER://", "flashget://")
// spelled the way the schemes write it; anything else as it is. URL schemes
// are case-insensitive, and browsers hand them on in lower case.
std::string SpellLinkPrefix(std::string_view text);

// The scheme the command line calls `name`, in any case, or nullptr.
const LinkScheme* LinkSchemeNamed(std::string_view name);

}  // namespace linkcoder
