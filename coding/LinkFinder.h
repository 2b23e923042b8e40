// Finds the Thunder, FlashGet and QQ Xuanfeng links in any text: a web page,
// a chat, a log, in whatever encoding, since the links themselves are ASCII.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme;

struct FoundLink {
  // The link as it was found, escapes and all: ReadWildLink reads it.
  std::string text;
  std::uint64_t line;        // from 1; a line ends at LF
  std::uint64_t column;      // bytes from the start of the line to the link's, from 1
  const LinkScheme* scheme;  // the one its prefix names

  bool operator==(const FoundLink&) const = default;
};

// A link is a scheme's link prefix in any case ("thunder://", "FLASHGET://")
// and then what a link can hold: the Base64 alphabet and "=", URL-safe
// Base64's "-" and "_", the escapes "%3D", "%2B" and "%2F", and for a scheme
// with site tags one ampersand ("&", "&amp;" or "%26") and the letters and
// digits after it. It ends at the
// first byte it cannot hold (a quote, "<", a space, "." or any byte of a
// character that is not ASCII), so "href=\"thunder://…\"" and a link at the end
// of a sentence come out clean. A prefix with nothing after it is no link.
//
// The text arrives in pieces of any size, cut anywhere; the links found are the
// same however it is cut, and what is held is never more than the longest link.
class LinkFinder {
 public:
  using Sink = std::function<void(const FoundLink&)>;

  explicit LinkFinder(Sink sink);

  // The next piece of the text; each link found in it so far goes to the sink.
  void Feed(std::string_view piece);
  // Ends the text and hands on the link it may end with.
  void Finish();

 private:
  // Each works on text_; `final`: no more text comes. Scan returns how much
  // of text_ is decided, the others where in text_ they stopped.
  std::size_t Scan(bool final);
  std::size_t Search(std::size_t from, bool final);
  std::size_t ReadLink(std::size_t from, bool final);
  void EndLink(std::size_t at);
  void CountLinesBefore(std::size_t index);
  // Holds on to what is undecided: text_ from `keep` on.
  void Hold(std::size_t keep);

  Sink sink_;
  std::string buffer_;             // a few undecided bytes, held for the next piece
  std::string_view text_;          // what is scanned: buffer_, or the piece itself
  std::size_t resumeAt_ = 0;       // in text_: where the scan goes on
  std::size_t floor_ = 0;          // in text_: where the last link ended
  std::uint64_t bufferStart_ = 0;  // offset of text_[0] in the whole text
  std::uint64_t counted_ = 0;      // line ends before this offset are counted
  std::uint64_t line_ = 1;
  std::uint64_t lineStart_ = 0;  // offset of the first byte of line_
  bool inLink_ = false;
  bool siteTag_ = false;  // the link's scheme ends its links in a site tag
  bool inTag_ = false;
  std::size_t prefixLength_ = 0;
  FoundLink link_;
};

}  // namespace linkcoder
