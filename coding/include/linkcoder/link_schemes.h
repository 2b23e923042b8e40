// The download-link schemes of Thunder, FlashGet and QQ Xuanfeng: what a link
// of each looks like, how an address becomes one, and how one becomes an
// address again. Everything works on bytes; positions count bytes from 1.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme {
  std::string_view name;                // as the command line spells it
  std::string_view checkText;           // what the start of a link must equal
  std::size_t payloadStart;             // where the Base64 payload begins, from 1
  std::string_view wrongSchemeMessage;  // shown when the check fails
  std::string_view linkPrefix;
  // Around the address before it is encoded; a decoded payload without them
  // is no link of the scheme, and they are what decoding cuts.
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

// How a whole link is read: exactly, as the window's buttons and --scheme
// read it; or as links are found in the wild (ReadWildLink, the prefix in any
// case, a payload short of its padding padded).
enum class LinkReading { Exact, Wild };

// The address that `link` carries, or WrongScheme when it does not start with
// the scheme's check text or its decoded payload lacks the scheme's wrapper,
// or BadPayload when its payload is not Base64 text of a length that is a
// multiple of four. A site tag ("&" and printable ASCII after the last "&")
// is dropped before decoding, with a stray "=" before it; then exactly the
// wrapper is cut.
LinkDecodeResult DecodeLink(const LinkScheme& scheme, std::string_view link,
                            LinkReading reading = LinkReading::Exact);

// Room kept from link to link: a caller that decodes line after line
// allocates nothing for each.
struct LinkRoom {
  std::string link;     // the link as read, when the reading changes it
  std::string address;  // the decoded payload
};

// A link decoded into a LinkRoom. Its views are into the link given or the
// room, valid until either changes.
struct DecodedLink {
  LinkDecodeStatus status;
  std::string_view message;  // the message to show, when not Decoded (UTF-8)
  const LinkScheme* scheme;  // the link's, when known
  std::string_view link;     // the link as read
  std::string_view address;  // when Decoded
};

// DecodeLink into `room`; `scheme` nullptr: the one the link starts with, as
// FindLinkScheme finds it (UnknownSchemeMessage when none).
DecodedLink DecodeLinkInto(const LinkScheme* scheme, std::string_view link, LinkReading reading,
                           LinkRoom& room);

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

// Characters of a link's payload decoded at a time (a multiple of four).
inline constexpr std::size_t kDecodePiece = std::size_t{1} << 20;

// DecodeLink that hands the address to `sink` in pieces instead of returning
// it (the result's bytes stay empty), decoding `pieceText` characters at a
// time; `scheme` nullptr: the one the link starts with. The whole link is
// checked before the first piece, so when it fails the sink is never called.
LinkDecodeResult DecodeLinkInPieces(const LinkScheme* scheme, std::string_view link,
                                    const PieceSink& sink,
                                    PrefixCase prefixCase = PrefixCase::Exact,
                                    std::size_t pieceText = kDecodePiece);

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

  const LinkScheme* scheme_;
  PrefixCase prefixCase_;
  PieceSink hold_;
  std::string head_;  // the link's first bytes, until its scheme is checked
  bool started_ = false;
  std::optional<LinkDecodeResult> refusal_;
  std::string decoded_;  // room for the piece being handed on
  std::unique_ptr<PayloadDecoder> payload_;
};

// The scheme of a link that came without one: the first whose check text
// `link` starts with, else the first whose link prefix it starts with in any
// case; nullptr when none. Decode with PrefixCase::Any what this found.
const LinkScheme* FindLinkScheme(std::string_view link);

// The link of scheme `to` for the address that `link` carries, read as found
// in the wild (its scheme found by FindLinkScheme), in the result's bytes; or
// why there is none.
LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link);

// `text` with a link prefix written in any case ("THUNDER://", "flashget://")
// spelled the way the schemes write it; anything else as it is. URL schemes
// are case-insensitive, and browsers hand them on in lower case.
std::string SpellLinkPrefix(std::string_view text);

// The scheme the command line calls `name`, in any case, or nullptr.
const LinkScheme* LinkSchemeNamed(std::string_view name);

}  // namespace linkcoder
