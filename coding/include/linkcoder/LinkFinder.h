// Finds the Thunder, FlashGet and QQ Xuanfeng links in any text: a web page,
// a chat, a log, in whatever encoding, since the links themselves are ASCII.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme;

// The longest link that is read: real links are a few hundred bytes, and a
// longer run is reported as too long rather than held and decoded.
inline constexpr std::size_t kLongestLink = std::size_t{1} << 20;

struct FoundLink {
  // The link as it was found, escapes and all: ReadWildLink reads it. Only
  // its prefix when it is too long.
  std::string text;
  std::uint64_t line;        // from 1; a line ends at LF
  std::uint64_t column;      // bytes from the start of the line to the link's, from 1
  const LinkScheme* scheme;  // the one its prefix names
  bool tooLong = false;      // longer than kLongestLink

  bool operator==(const FoundLink&) const = default;
};

// Where the link starts whose separator, in any of its forms, begins at `at`
// in `text`: at the scheme's name before it, in any case; npos when none does
// (no whole separator there, or no scheme's name before it).
std::size_t LinkStartBeforeSeparator(std::string_view text, std::size_t at);

// A link is a scheme's name in any case and its "://" ("thunder://",
// "FLASHGET://"), written as a JSON string writes it (":\/\/") or
// percent-encoded whole in a query string ("%3A%2F%2F"), and then what a link
// can hold: the Base64 alphabet and "=", URL-safe Base64's "-" and "_", "\/",
// the escapes "%3D", "%2B" and "%2F" (any escape in a link percent-encoded
// whole), and for a scheme with site tags one ampersand ("&", "&amp;" or
// "%26"; "%26" alone in a percent-encoded link, where "&" starts the next
// parameter) and the letters and digits after it. It ends at the first byte
// it cannot hold (a quote, "<", a space, "." or any byte of a character that
// is not ASCII), so "href=\"thunder://…\"" and a link at the end of a
// sentence come out clean; a scheme's name and "://" within it start the next
// link ("…Wg==thunder://…"). A prefix with nothing after it is no link.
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

  // The offset in the text before which every link that starts has been
  // handed on: links handed on later start there or after it. Within the
  // sink, the offset of the link handed on.
  std::uint64_t Decided() const { return inLink_ ? linkStart_ : bufferStart_; }
  // Whether the link being read is longer than kLongestLink: the only kind
  // that a text cut where no link is open may leave open past the cut.
  bool InTooLongLink() const { return inLink_ && link_.tooLong; }

  // How a link's prefix was written.
  enum class Form { Plain, Json, Percent };

 private:
  // Each works on text_; `final`: no more text comes. Scan returns how much
  // of text_ is decided, the others where in text_ they stopped.
  std::size_t Scan(bool final);
  std::size_t Search(std::size_t from, bool final);
  std::size_t ReadLink(std::size_t from, bool final);
  // Starts a link of `scheme` whose name starts at `start` in text_ (before
  // text_ when it is negative) and whose separator of `form` is at `at`.
  std::size_t StartLink(const LinkScheme& scheme, std::string_view name, std::ptrdiff_t start,
                        std::size_t at, Form form, std::size_t separatorLength);
  void Append(std::string_view bytes);
  void EndLink(std::size_t at);
  void CountLinesBefore(std::size_t index);
  // Holds on to what is undecided: text_ from `keep` on.
  void Hold(std::size_t keep);

  Sink sink_;
  std::string buffer_;         // a few undecided bytes, held for the next piece
  std::string_view text_;      // what is scanned: buffer_, or the piece itself
  std::size_t resumeAt_ = 0;   // in text_: where the scan goes on
  std::size_t nextColon_ = 0;  // in text_: the next ":" and "%" found in this scan
  std::size_t nextPercent_ = 0;
  std::size_t floor_ = 0;          // in text_: where the last link ended
  std::uint64_t bufferStart_ = 0;  // offset of text_[0] in the whole text
  std::uint64_t counted_ = 0;      // line ends before this offset are counted
  std::uint64_t line_ = 1;
  std::uint64_t lineStart_ = 0;  // offset of the first byte of line_
  std::uint64_t linkStart_ = 0;  // offset of the first byte of link_
  bool inLink_ = false;
  bool inTag_ = false;
  Form form_ = Form::Plain;
  std::size_t prefixLength_ = 0;
  std::string runEnd_;  // the last bytes of a link too long to hold, where a name may end
  FoundLink link_;
};

}  // namespace linkcoder
