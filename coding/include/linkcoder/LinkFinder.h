// Finds the Thunder, FlashGet and QQ Xuanfeng links in any text: a web page,
// a chat, a log, in whatever encoding, since the links themselves are ASCII.
#pragma once

#include <linkcoder/LinkFailure.h>
#include <linkcoder/link_schemes.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme;
class PayloadDecoder;
struct RunEnding;
enum class PrefixForm : unsigned char;

// How a finder reads the bytes of 0x80 and above of its text: as the text's
// own characters (UTF-8 where they are, else a double-byte character of code
// page 936 and its kin, whose trail byte may be an ASCII letter), or as the
// units of UTF-16 text, one byte a unit (AppendUnits writes them), which
// stands for the unit's class, as the cut-link rule sees it.
enum class CharacterReading : unsigned char { Bytes, Units };

// The bytes that stand for the UTF-16 units that are not ASCII.
inline constexpr char kOtherUnit = '\x80';
inline constexpr char kEndingUnit = '\x81';      // CJK punctuation and full-width forms
inline constexpr char kEllipsisUnit = '\x82';    // U+2026
inline constexpr char kInvisibleUnit = '\x83';   // IsInvisible
inline constexpr char kSecondHalfUnit = '\x84';  // a low surrogate, part of the unit before

// The longest link that is read: real links are a few hundred bytes, and a
// longer run is reported as too long rather than held and decoded.
inline constexpr std::size_t kLongestLink = std::size_t{1} << 20;

struct FoundLink {
  // The link as it stands in the text, escapes and all: DecodeFoundLink
  // reads it. Only its prefix when it is too long; up to where it is cut
  // when it is cut.
  std::string text;
  std::uint64_t line;        // from 1; a line ends at LF
  std::uint64_t column;      // bytes from the start of the line to the link's, from 1
  const LinkScheme* scheme;  // the one its prefix names
  bool tooLong = false;      // longer than kLongestLink
  // Wrapped by a mail program: its text holds the line breaks, which its
  // reading leaves out.
  bool joined = false;
  // How the link is cut, when what follows it says it goes on beyond what a
  // link can hold (a FailureDetail::Kind of CutBy…); None: it is whole.
  FailureDetail::Kind cut = FailureDetail::Kind::None;
  std::string cutBy = {};  // what cuts it, as it stands in the text; empty for a UTF-16 unit

  bool operator==(const FoundLink&) const = default;
};

// Where the link starts whose separator, in any of its forms, begins at `at`
// in `text`: at the scheme's name before it, in any case; npos when none does
// (no whole separator there, or no scheme's name before it).
std::size_t LinkStartBeforeSeparator(std::string_view text, std::size_t at);

// A found link decoded as found in the wild: refused when it is too long or
// cut (its first part is never decoded), and, when `asked` names a scheme,
// when it is one of another (its detail names which); else as DecodeLinkInto
// decodes it, a joined one without its line breaks. Its views are into
// `found` or `room`.
DecodedLink DecodeFoundLink(const FoundLink& found, const LinkScheme* asked, LinkRoom& room);

// A link is a scheme's name in any case and its "://" ("thunder://",
// "FLASHGET://"), written as a JSON string writes it (":\/\/") or
// percent-encoded whole in a query string ("%3A%2F%2F"), and then its run:
// what a link can hold (the Base64 alphabet and "=", URL-safe Base64's "-" and
// "_", "\/", the escapes "%3D", "%2B" and "%2F", any escape in a link
// percent-encoded whole, and for a scheme with site tags one ampersand and the
// letters and digits after it). A scheme's name and "://" within it start the
// next link ("…Wg==thunder://…"). A prefix with nothing after it is no link.
//
// What follows the run says whether the link is whole or cut (docs/text.md,
// "Cut links", has the rule): "href=\"thunder://…\"" and a link at the end of a sentence
// are whole; one that goes on after an invisible character, "<wbr>", "…", a
// stray "!" or a space is cut, and is reported so, never as the link its first
// part makes. A Thunder or FlashGet link whose wrapper is whole is whole before
// a space and a word; one broken by a line break (a mail program's wrap) is
// joined with the next line's run when that makes its wrapper whole.
//
// The text arrives in pieces of any size, cut anywhere; the links found are the
// same however it is cut, and what is held is never more than the longest link.
class LinkFinder {
 public:
  using Sink = std::function<void(const FoundLink&)>;

  explicit LinkFinder(Sink sink, CharacterReading reading = CharacterReading::Bytes);
  ~LinkFinder();
  LinkFinder(const LinkFinder&) = delete;
  LinkFinder& operator=(const LinkFinder&) = delete;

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

 private:
  // Each works on text_; `final`: no more text comes. Scan returns how much
  // of text_ is decided, the others where in text_ they stopped.
  std::size_t Scan(bool final);
  std::size_t Search(std::size_t from, bool final);
  std::size_t ReadLink(std::size_t from, bool final);
  // Starts a link of `scheme` whose name starts at `start` in text_ (before
  // text_ when it is negative) and whose separator of `form` is at `at`.
  std::size_t StartLink(const LinkScheme& scheme, std::string_view name, std::ptrdiff_t start,
                        std::size_t at, PrefixForm form, std::size_t separatorLength);
  void Append(std::string_view bytes);
  bool RunIsEmpty() const;
  // Ends the run at `at` in text_ as `how` judged it; true when a line
  // break is joined and the run goes on after it.
  bool EndRun(std::size_t at, const RunEnding& how);
  void Cut(FailureDetail::Kind how, std::string_view by);
  // Whether the link read so far decodes with its scheme's wrapper whole.
  bool CarriesWrapper();
  void EndLink(std::size_t at);
  void CountLinesBefore(std::size_t index);
  // Holds on to what is undecided: text_ from `keep` on.
  void Hold(std::size_t keep);

  Sink sink_;
  CharacterReading reading_;
  std::string buffer_;             // a few undecided bytes, held for the next piece
  std::string_view text_;          // what is scanned: buffer_, or the piece itself
  std::size_t resumeAt_ = 0;       // in text_: where the scan goes on
  std::size_t floor_ = 0;          // in text_: where the last link ended
  std::uint64_t bufferStart_ = 0;  // offset of text_[0] in the whole text
  std::uint64_t counted_ = 0;      // line ends before this offset are counted
  std::uint64_t line_ = 1;
  std::uint64_t lineStart_ = 0;  // offset of the first byte of line_
  std::uint64_t linkStart_ = 0;  // offset of the first byte of link_
  bool inLink_ = false;
  bool inTag_ = false;
  PrefixForm form_{};
  std::size_t prefixLength_ = 0;
  std::size_t runStart_ = 0;  // in link_.text: where the run of this line starts
  std::string runEnd_;        // the last bytes of a link too long to hold, where a name may end
  FoundLink link_;
  // A line break being joined: the link's length before it, and the break.
  bool joining_ = false;
  std::size_t joinedAt_ = 0;
  std::string firstBreak_;
  // The wrapper's check on the link read so far, fed as it grows.
  std::unique_ptr<PayloadDecoder> wrapperCheck_;
  std::size_t wrapperChecked_ = 0;  // bytes of link_.text it was fed
  std::string wrapperRoom_;         // for the reading of what it is fed (the check keeps nothing)
};

}  // namespace linkcoder
