// The download-link schemes of Thunder, FlashGet and QQ Xuanfeng: how an
// address becomes a link of each, and how a link becomes an address again.
// The header to start from: it brings the scheme table (LinkScheme.h), the
// outcome of a decode (LinkDecodeResult.h) and the coders for addresses and
// links in pieces (LinkStreams.h, LinkPieces.h) with it.
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkPieces.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/LinkStreams.h>

#include <string>
#include <string_view>

namespace linkcoder {

// The link for `address`, whatever it holds. Never fails.
std::string EncodeLink(const LinkScheme& scheme, std::string_view address);

// EncodeLink into `link`, whose room is kept from call to call.
void EncodeLinkInto(const LinkScheme& scheme, std::string_view address, std::string& link);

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
  std::string joined;   // a found link that was wrapped, its line breaks left out
};

// A link decoded into a LinkRoom. Its views are into the link given or the
// room, valid until either changes.
struct DecodedLink {
  LinkDecodeStatus status;
  std::string_view message;       // the message to show, when not Decoded (UTF-8)
  const LinkScheme* scheme;       // the link's, when known
  std::string_view link;          // the link as read
  std::string_view address = {};  // when Decoded
  FailureDetail detail = {};      // what was found and where, shown after the message
};

// DecodeLink into `room`; `scheme` nullptr: the one the link starts with, as
// FindLinkScheme finds it (UnknownSchemeMessage when none). A failure's detail
// says what was found where in `link` as given: a character that is no Base64
// and its place, a length no Base64 has, the missing wrapper, the scheme the
// link is of, or where it is cut (what follows its run says it goes on).
DecodedLink DecodeLinkInto(const LinkScheme* scheme, std::string_view link, LinkReading reading,
                           LinkRoom& room);

// The link of scheme `to` for the address that `link` carries, read as found
// in the wild (its scheme found by FindLinkScheme), in the result's bytes; or
// why there is none.
LinkDecodeResult ConvertLink(const LinkScheme& to, std::string_view link);

}  // namespace linkcoder
