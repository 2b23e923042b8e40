// A link's run: what follows its prefix as far as a link reaches, and whether
// it ends whole or cut. LinkFinder reads runs piece by piece with these; a
// whole link and the one-link rule read them in one go.
//
// A run holds the Base64 alphabet and "=", URL-safe Base64's "-" and "_",
// "\/" (as a JSON string writes "/"), the escapes "%3D", "%2B" and "%2F" (any
// escape in a link percent-encoded whole), and for a scheme with site tags one
// ampersand ("&", "&amp;" or "%26") and the letters and digits after it. A
// scheme's name and separator within it start the next link.
//
// What follows the run decides whether it is whole. It is cut when that is:
// (a) invisible characters (IsInvisible) or their escapes ("&shy;",
// "&#8203;", "%E2%80%8B", "\u200b"…) or "<wbr>", then a Base64 character;
// (b) "…" or "..."; (c) any other character than those that end a link, then
// a Base64 character; (d) a line break, or spaces and tabs, then a Base64
// character, unless the scheme's wrapper is whole (a QQ Xuanfeng link has
// none: always). A Base64 character that starts a scheme name and its
// separator (the next link: "http://…") continues no run. What ends a link
// whole: the end of the text, spaces and tabs before no Base64 character,
// vertical tab and form feed, `" ' < > ( ) [ ] { } , ; |`, "&", "&amp;" or
// "%26", `. ! ? :` before no Base64 character, CJK punctuation and full-width
// forms; and anything after a site tag, which follows the payload.
#pragma once

#include <linkcoder/ByteRuns.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/LinkScheme.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "TextCharacter.h"

namespace linkcoder {

// How a link's prefix is written: "thunder://", as a JSON string writes it
// ("thunder:\/\/"), or percent-encoded whole in a query ("thunder%3A%2F%2F").
enum class PrefixForm : unsigned char { Plain, Json, Percent };

// What stands between a scheme's name and its payload, in each form.
struct Separator {
  std::string_view text;
  PrefixForm form;
};
inline constexpr std::array<Separator, 3> kSeparators = {{
    {"://", PrefixForm::Plain},
    {":\\/\\/", PrefixForm::Json},
    {"%3A%2F%2F", PrefixForm::Percent},
}};

inline constexpr std::size_t kLongestSeparator = 9;
inline constexpr std::size_t kLongestSchemeName = 8;  // "flashget"

// How far past a run its end is judged: what lies beyond does not count.
inline constexpr std::size_t kJudgedBytes = 96;

// What a link's run holds: its Base64 text and padding, URL-safe Base64's
// "-" and "_"; escapes, which ReadWildLink reads, are taken one by one.
inline constexpr ByteClass kRunBytes = MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "+/=-_");

// What ends a run whole by itself, whatever follows it.
constexpr bool EndsRunByItself(char c) {
  switch (c) {
    case '\v':
    case '\f':
    case '"':
    case '\'':
    case '>':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case ';':
    case '|':
      return true;
    default:
      return false;
  }
}

constexpr bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// How many spaces and tabs `text` starts with.
constexpr std::size_t SpacesAndTabs(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && IsSpaceOrTab(text[length])) ++length;
  return length;
}

// Whether `rest`, what follows a run, ends it whole by its first bytes, as
// most runs end: at a byte that ends one by itself, at a tag that is no
// "<wbr>" ("</a>"), or at spaces and tabs before a byte that no run holds
// ("提取码", "<br>"). Inline: the finder asks it at the end of almost every link.
constexpr bool EndsRunAtOnce(std::string_view rest) {
  if (rest.empty()) return false;
  if (EndsRunByItself(rest.front())) return true;
  if (rest.front() == '<') return rest.size() > 1 && rest[1] != 'w' && rest[1] != 'W';
  if (!IsSpaceOrTab(rest.front())) return false;
  const std::string_view judged = rest.substr(0, kJudgedBytes);
  const std::size_t spaces = SpacesAndTabs(judged);
  return spaces > 0 && spaces < judged.size() &&
         kRunBytes.table[static_cast<unsigned char>(judged[spaces])] == 0;
}

// The scheme name before "://" in its link prefix: "thunder", "Flashget", "qqdl".
constexpr std::string_view SchemeNameOf(const LinkScheme& scheme) {
  return scheme.linkPrefix.substr(0, scheme.linkPrefix.size() - kSeparators[0].text.size());
}

// The separator that `rest` starts with, in any case: its length (0 for none,
// npos while `rest` may yet be cut short of one), and its form.
std::size_t SeparatorLength(std::string_view rest, bool final, PrefixForm& form);

// The scheme whose name `text` ends with, in any case; nullptr when none.
const LinkScheme* SchemeNamedAtEnd(std::string_view text);

// One step through a run, at `rest`.
struct RunStep {
  enum class Kind {
    Take,       // `length` bytes of the run
    TagStart,   // the ampersand of a site tag, `length` bytes
    Separator,  // a separator of `form`, `length` bytes: the next link, if a name ends the run
    End,        // the run ends here
    Undecided,  // more text is needed
  };
  Kind kind;
  std::size_t length = 0;
  PrefixForm form = PrefixForm::Plain;
};
struct RunState {
  PrefixForm form;
  bool siteTag;  // the scheme's links may end in a site tag
  bool inTag;    // within one
  bool empty;    // nothing of the run yet
};
RunStep NextInRun(std::string_view rest, bool final, const RunState& state);

// How a run ends, judged from `rest`, what follows it.
struct RunEnding {
  enum class Kind {
    Whole,
    Cut,
    // A line break, then a Base64 character: cut, unless the run carries its
    // scheme's wrapper whole, as it stands or joined with the next line's.
    LineBreak,
    // Spaces or tabs (or invisible characters before a line break), then a
    // Base64 character: cut, unless the run carries its wrapper whole.
    CutUnlessWrapped,
    Undecided,
  };
  Kind kind;
  FailureDetail::Kind cut = FailureDetail::Kind::None;  // how it is cut, if it is
  std::size_t length = 0;                               // the bytes of what cuts it
};
RunEnding JudgeRunEnd(std::string_view rest, bool final, CharacterReading reading);

// The link that `text` starts with: its scheme (its name in any case and a
// separator, or the scheme's check text), and where its run starts.
struct LinkStart {
  const LinkScheme* scheme;
  std::size_t runStart;
  PrefixForm form;
};
std::optional<LinkStart> LinkStartOf(std::string_view text);

// The run of the link that `text` starts with, all of `text` at hand.
struct WholeRun {
  std::size_t end;  // where it ends in `text`
  RunEnding how;    // Whole when it reaches the end of `text` or a site tag
};
WholeRun ReadWholeRun(std::string_view text, const LinkStart& start);

}  // namespace linkcoder
