#include "LinkRun.h"

#include <linkcoder/AsciiCase.h>
#include <linkcoder/ByteRuns.h>
#include <linkcoder/Invisibles.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/Percent.h>
#include <linkcoder/Utf8Sequence.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace linkcoder {
namespace {

using Kind = RunStep::Kind;

constexpr bool EveryPrefixEndsInSeparator() {
  return std::all_of(LinkSchemes.begin(), LinkSchemes.end(), [](const LinkScheme* scheme) {
    return scheme->linkPrefix.ends_with(kSeparators[0].text);
  });
}
static_assert(EveryPrefixEndsInSeparator(), "a link is found by the \"://\" after its name");

constexpr bool LongestAreLongest() {
  std::size_t separator = 0;
  for (const Separator& each : kSeparators) separator = std::max(separator, each.text.size());
  std::size_t name = 0;
  for (const LinkScheme* scheme : LinkSchemes) {
    name = std::max(name, scheme->linkPrefix.size() - kSeparators[0].text.size());
  }
  return separator == kLongestSeparator && name == kLongestSchemeName;
}
static_assert(LongestAreLongest());

// Eight bytes as a word, in the processor's order, as one load reads them.
constexpr std::uint64_t WordOf(const std::array<char, 8>& bytes) {
  std::uint64_t word = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::size_t shift = 8 * (std::endian::native == std::endian::little ? at : 7 - at);
    word |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
  }
  return word;
}
std::uint64_t WordAt(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t kWordOfSpaces = WordOf({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});

// Each scheme's name, in lower case, as the last bytes of a word of eight.
struct NameWord {
  std::uint64_t lower;
  std::uint64_t mask;
};
constexpr std::array<NameWord, LinkSchemes.size()> kNameWords = [] {
  std::array<NameWord, LinkSchemes.size()> words{};
  for (std::size_t index = 0; index < LinkSchemes.size(); ++index) {
    const std::string_view name = SchemeNameOf(*LinkSchemes[index]);
    std::array<char, 8> lower{};
    std::array<char, 8> mask{};
    for (std::size_t at = 0; at < name.size(); ++at) {
      lower[8 - name.size() + at] = AsciiLower(name[at]);
      mask[8 - name.size() + at] = '\xFF';
    }
    words[index] = {WordOf(lower), WordOf(mask)};
  }
  return words;
}();

constexpr bool NamesAreLetters() {
  return std::all_of(LinkSchemes.begin(), LinkSchemes.end(), [](const LinkScheme* scheme) {
    const std::string_view name = SchemeNameOf(*scheme);
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
  });
}
static_assert(NamesAreLetters(), "names are told in any case with 0x20 set");

constexpr ByteClass kTagBytes = MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "");

// What a scheme name is made of, after its first letter ("svn+ssh", "ed2k").
constexpr ByteClass kSchemeNameBytes = MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "+.-");
constexpr std::size_t kLongestOtherSchemeName = 32;

bool IsIn(const ByteClass& byteClass, char c) {
  return byteClass.table[static_cast<unsigned char>(c)] != 0;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the escape at the start of `escape` ("%" and two characters) may
// stand in a link of `form`: any in one percent-encoded whole, else "%3D",
// "%2B" and "%2F" in either case.
bool IsLinkEscape(std::string_view escape, PrefixForm form) {
  if (form == PrefixForm::Percent) return StartsWithPercentEscape(escape);
  return (escape[1] == '3' && AsciiLower(escape[2]) == 'd') ||
         (escape[1] == '2' && (AsciiLower(escape[2]) == 'b' || AsciiLower(escape[2]) == 'f'));
}

// The ampersands before a site tag, as a link, a web page and a query write
// it; in a link percent-encoded whole "&" starts the query's next parameter.
constexpr std::array<std::string_view, 3> kAmpersands = {"&", "&amp;", "%26"};

// How long what `rest` starts with is, of `candidates` in any case: 0 for
// none, npos while `rest` may yet be cut short of one.
template <class Candidates, class TextOf>
std::size_t MatchLength(std::string_view rest, bool final, const Candidates& candidates,
                        TextOf textOf, std::size_t* which = nullptr) {
  std::size_t length = 0;
  bool cut = false;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    const std::string_view candidate = textOf(candidates[index]);
    if (!EqualsAnyCase(rest.substr(0, candidate.size()), candidate.substr(0, rest.size()))) {
      continue;
    }
    if (rest.size() < candidate.size()) {
      cut = true;
    } else if (candidate.size() > length) {
      length = candidate.size();
      if (which != nullptr) *which = index;
    }
  }
  return cut && !final ? std::string_view::npos : length;
}

std::size_t AmpersandLength(std::string_view rest, bool final, PrefixForm form) {
  const auto itself = [](std::string_view each) { return each; };
  if (form == PrefixForm::Percent) {
    return MatchLength(rest, final, std::array<std::string_view, 1>{kAmpersands[2]}, itself);
  }
  // A page's "&amp;" and a link's "&", told at once where all of either has come.
  if (rest.size() >= kAmpersands[1].size() && rest[0] == '&') {
    return StartsWithAnyCase(rest, kAmpersands[1]) ? kAmpersands[1].size() : kAmpersands[0].size();
  }
  return MatchLength(rest, final, kAmpersands, itself);
}

// The invisible characters' escapes are judged on this many bytes at once:
// "&ZeroWidthSpace;", "%F3%A0%80%81", "&#x000E0001;".
constexpr std::size_t kLongestInvisibleEscape = 16;

// The code point of an HTML character reference at the start of `text`
// ("&#8203;", "&#x200B;", "&shy;"), and the reference's length; 0 for none.
struct Reference {
  char32_t point = 0;
  std::size_t length = 0;
};
Reference HtmlReferenceAt(std::string_view text) {
  static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"&shy;", 0xAD},      {"&ZeroWidthSpace;", 0x200B},
      {"&zwnj;", 0x200C},   {"&zwj;", 0x200D},
      {"&lrm;", 0x200E},    {"&rlm;", 0x200F},
      {"&NoBreak;", 0x2060}};
  if (text.size() < 2) return {};
  if (text[1] != '#') {
    // "&amp;" before a site tag is the common case: no name here starts with "a".
    for (const auto& [name, point] : kNamed) {
      if (name[1] == text[1] && text.starts_with(name)) return {point, name.size()};
    }
    return {};
  }
  const bool hex = text.size() > 2 && AsciiLower(text[2]) == 'x';
  std::size_t at = hex ? 3 : 2;
  char32_t point = 0;
  const std::size_t first = at;
  for (; at < text.size() && at - first < 8; ++at) {
    const int digit = hex                                    ? HexDigitValue(text[at])
                      : (text[at] >= '0' && text[at] <= '9') ? text[at] - '0'
                                                             : -1;
    if (digit < 0) break;
    point = point * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  if (at == first || at == text.size() || text[at] != ';' || point > 0x10FFFF) return {};
  return {point, at + 1};
}

// A JSON string's "\u200b" at the start of `text`.
Reference JsonEscapeAt(std::string_view text) {
  if (text.size() < 6 || !text.starts_with("\\u")) return {};
  char32_t point = 0;
  for (std::size_t at = 2; at < 6; ++at) {
    const int digit = HexDigitValue(text[at]);
    if (digit < 0) return {};
    point = point * 16 + static_cast<char32_t>(digit);
  }
  return {point, 6};
}

// A UTF-8 character percent-encoded at the start of `text` ("%E2%80%8B").
Reference PercentCharacterAt(std::string_view text) {
  std::string bytes;
  std::size_t at = 0;
  while (bytes.size() < 4 && StartsWithPercentEscape(text.substr(at))) {
    bytes.push_back(
        static_cast<char>(HexDigitValue(text[at + 1]) * 16 + HexDigitValue(text[at + 2])));
    at += 3;
  }
  if (bytes.empty()) return {};
  const std::size_t length = Utf8SequenceLength(bytes, 0);
  if (length < 2) return {};
  return {CodePointOf(bytes, length), 3 * length};
}

// How long the invisible character or escape of one is that `text` starts
// with; 0 for none. "<wbr>" is an invisible place to wrap too.
std::size_t InvisibleLength(std::string_view text, CharacterReading reading) {
  const auto ifInvisible = [](Reference reference) {
    return reference.length > 0 && IsInvisible(reference.point) ? reference.length : 0;
  };
  switch (text.front()) {
    case '&':
      return ifInvisible(HtmlReferenceAt(text));
    case '%':
      return ifInvisible(PercentCharacterAt(text));
    case '\\':
      return ifInvisible(JsonEscapeAt(text));
    case '<':
      for (const std::string_view tag : {"<wbr>", "<wbr/>", "<wbr />"}) {
        if (StartsWithAnyCase(text, tag)) return tag.size();
      }
      return 0;
    default:
      break;
  }
  const TextCharacter character = CharacterAt(text, true, reading);
  return character.kind == TextCharacter::Class::Invisible ? character.length : 0;
}

// How long the ellipsis is that `text` starts with; 0 for none.
std::size_t EllipsisLength(std::string_view text, CharacterReading reading) {
  if (static_cast<unsigned char>(text.front()) >= 0x80) {
    const TextCharacter character = CharacterAt(text, true, reading);
    return character.kind == TextCharacter::Class::Ellipsis ? character.length : 0;
  }
  for (const std::string_view ellipsis : {"...", "&hellip;", "&#8230;", "%E2%80%A6"}) {
    if (text.front() == ellipsis.front() && StartsWithAnyCase(text, ellipsis)) {
      return ellipsis.size();
    }
  }
  return 0;
}

// Whether `text` starts with a scheme name and its separator: the next link,
// of whatever scheme ("http://…").
bool StartsSchemeName(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text.front())) return false;
  const std::size_t name = RunEnd<kSchemeNameBytes>(text.substr(0, kLongestOtherSchemeName + 1), 0);
  if (name > kLongestOtherSchemeName) return false;
  PrefixForm form = PrefixForm::Plain;
  const std::size_t separator = SeparatorLength(text.substr(name), true, form);
  return separator > 0 && separator != std::string_view::npos;
}

// Whether `text` goes on as a run would: a Base64 character that starts no
// scheme name.
bool ContinuesRun(std::string_view text) {
  return !text.empty() && IsIn(kRunBytes, text.front()) && !StartsSchemeName(text);
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Judges the end of a run at `rest` (all the text that counts), the
// invisible characters before it already passed by.
RunEnding JudgeVisible(std::string_view rest, CharacterReading reading) {
  using End = RunEnding::Kind;
  if (rest.empty()) return {End::Whole};
  if (const std::size_t ellipsis = EllipsisLength(rest, reading)) {
    return {End::Cut, FailureDetail::Kind::CutByEllipsis, ellipsis};
  }
  const char c = rest.front();
  if (IsSpaceOrTab(c)) {
    // A space within a link is what the no-spaces message is about; a word
    // after a link is text of its own only where its wrapper shows the link
    // whole.
    if (ContinuesRun(rest.substr(SpacesAndTabs(rest)))) {
      return {End::CutUnlessWrapped, FailureDetail::Kind::CutByCharacter, 1};
    }
    return {End::Whole};
  }
  if (IsLineBreak(c)) {
    const std::size_t length = rest.starts_with("\r\n") ? 2 : 1;
    if (ContinuesRun(rest.substr(length))) {
      return {End::LineBreak, FailureDetail::Kind::CutByLineBreak, length};
    }
    return {End::Whole};
  }
  if (std::string_view("\"'<>()[]{},;|&").find(c) != std::string_view::npos ||
      StartsWithAnyCase(rest, "%26")) {
    return {End::Whole};
  }
  const TextCharacter character = CharacterAt(rest, true, reading);
  if (character.kind == TextCharacter::Class::Ending) return {End::Whole};
  // Any other character, ". ! ? :" among them: the link goes on after it.
  if (ContinuesRun(rest.substr(character.length))) {
    return {End::Cut, FailureDetail::Kind::CutByCharacter, character.length};
  }
  return {End::Whole};
}

}  // namespace

std::size_t SeparatorLength(std::string_view rest, bool final, PrefixForm& form) {
  // Most separators are "://", and most ":" start none: both told at once.
  static_assert(kSeparators[0].text == "://" && kSeparators[1].text.starts_with(":\\"));
  if (rest.size() >= 3 && rest[0] == ':' && rest[1] != '\\') {
    if (rest[1] != '/' || rest[2] != '/') return 0;
    form = PrefixForm::Plain;
    return 3;
  }
  if (!rest.empty() && rest[0] != ':' && rest[0] != '%') return 0;
  std::size_t which = 0;
  const std::size_t length = MatchLength(
      rest, final, kSeparators, [](const Separator& each) { return each.text; }, &which);
  if (length != 0 && length != std::string_view::npos) form = kSeparators[which].form;
  return length;
}

const LinkScheme* SchemeNamedAtEnd(std::string_view text) {
  // The last eight bytes against each name as one word: a letter in either
  // case, with 0x20 set, is the lower-case letter, and no other byte is.
  if (text.size() < kLongestSchemeName) {
    for (const LinkScheme* scheme : LinkSchemes) {
      const std::string_view name = SchemeNameOf(*scheme);
      if (text.size() >= name.size() && EqualsAnyCase(text.substr(text.size() - name.size()), name))
        return scheme;
    }
    return nullptr;
  }
  const std::uint64_t last = WordAt(text.data() + text.size() - 8) | kWordOfSpaces;
  for (std::size_t index = 0; index < LinkSchemes.size(); ++index) {
    if ((last & kNameWords[index].mask) == kNameWords[index].lower) return LinkSchemes[index];
  }
  return nullptr;
}

RunStep NextInRun(std::string_view rest, bool final, const RunState& state) {
  const char c = rest.front();
  if (IsIn(state.inTag ? kTagBytes : kRunBytes, c)) {
    return {Kind::Take, state.inTag ? RunEnd<kTagBytes>(rest, 0) : RunEnd<kRunBytes>(rest, 0)};
  }
  if (c == ':' || c == '%') {
    PrefixForm form = PrefixForm::Plain;
    const std::size_t separator = SeparatorLength(rest, final, form);
    if (separator == std::string_view::npos) return {Kind::Undecided};
    if (separator > 0) return {Kind::Separator, separator, form};
  }
  if (state.inTag) return {Kind::End};
  // The escapes of invisible characters that a run could read ("&shy;" as
  // a site tag, "%E2%80%8B" in a link percent-encoded whole) cut it.
  const bool escapeOfInvisible =
      (c == '&' && state.siteTag) || (c == '%' && state.form == PrefixForm::Percent);
  if (escapeOfInvisible) {
    if (!final && rest.size() < kLongestInvisibleEscape) return {Kind::Undecided};
    if (InvisibleLength(rest.substr(0, kLongestInvisibleEscape), CharacterReading::Bytes) > 0) {
      return {Kind::End};
    }
  }
  if (state.siteTag && !state.empty) {
    // A site tag: an ampersand, then a letter or digit.
    const std::size_t length = AmpersandLength(rest, final, state.form);
    if (length == std::string_view::npos || (length > 0 && rest.size() == length && !final)) {
      return {Kind::Undecided};
    }
    if (length > 0 && rest.size() > length && IsIn(kTagBytes, rest[length])) {
      return {Kind::TagStart, length};
    }
  }
  // "\/", as a JSON string writes "/", and the escapes.
  const std::size_t length = c == '\\' ? 2 : c == '%' ? 3 : 0;
  if (length == 0) return {Kind::End};
  if (rest.size() < length) return {final ? Kind::End : Kind::Undecided};
  if (c == '\\' ? rest[1] != '/' : !IsLinkEscape(rest, state.form)) return {Kind::End};
  return {Kind::Take, length};
}

RunEnding JudgeRunEnd(std::string_view rest, bool final, CharacterReading reading) {
  using End = RunEnding::Kind;
  if (EndsRunAtOnce(rest)) return {End::Whole};
  if (!final && rest.size() < kJudgedBytes) return {End::Undecided};
  rest = rest.substr(0, kJudgedBytes);
  std::size_t after = 0;
  while (after < rest.size()) {
    const std::size_t invisible = InvisibleLength(rest.substr(after), reading);
    if (invisible == 0) break;
    after += invisible;
  }
  const std::string_view next = rest.substr(after);
  if (after > 0) {
    // Invisible characters within a link: a wrap that the page allows, or a
    // disguise. Elsewhere they stand for nothing: the next link may follow.
    if (ContinuesRun(next)) {
      return {End::Cut, FailureDetail::Kind::CutByCharacter, InvisibleLength(rest, reading)};
    }
    if (!next.empty() && IsIn(kRunBytes, next.front())) return {End::Whole};
  }
  const RunEnding visible = JudgeVisible(next, reading);
  if (after == 0 || visible.kind == End::Whole) return visible;
  // What follows them decides; the first of them is what cuts, where the run
  // ends. No line is joined across them.
  return {visible.kind == End::Cut ? End::Cut : End::CutUnlessWrapped,
          FailureDetail::Kind::CutByCharacter, InvisibleLength(rest, reading)};
}

std::optional<LinkStart> LinkStartOf(std::string_view text) {
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string_view name = SchemeNameOf(*scheme);
    if (!StartsWithAnyCase(text, name)) continue;
    PrefixForm form = PrefixForm::Plain;
    const std::size_t separator = SeparatorLength(text.substr(name.size()), true, form);
    if (separator > 0) return LinkStart{scheme, name.size() + separator, form};
  }
  // The check text alone ("thunderXYZ…", whose "XYZ" decoding skips): the
  // run starts after it.
  for (const LinkScheme* scheme : LinkSchemes) {
    if (text.starts_with(scheme->checkText)) {
      return LinkStart{scheme, scheme->checkText.size(), PrefixForm::Plain};
    }
  }
  return std::nullopt;
}

WholeRun ReadWholeRun(std::string_view text, const LinkStart& start) {
  RunState state{start.form, start.scheme->siteTag, false, true};
  std::size_t at = start.runStart;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    const RunStep step = NextInRun(rest, true, state);
    if (step.kind == Kind::Take || step.kind == Kind::TagStart) {
      state.inTag = state.inTag || step.kind == Kind::TagStart;
      state.empty = false;
      at += step.length;
      continue;
    }
    if (step.kind == Kind::Separator) {
      // The next link's name ends the run where it starts.
      const LinkScheme* next = SchemeNamedAtEnd(text.substr(start.runStart, at - start.runStart));
      if (next != nullptr) return {at - SchemeNameOf(*next).size(), {RunEnding::Kind::Whole}};
    }
    break;
  }
  if (at == text.size() || state.inTag) return {at, {RunEnding::Kind::Whole}};
  return {at, JudgeRunEnd(text.substr(at), true, CharacterReading::Bytes)};
}

}  // namespace linkcoder
