#include <linkcoder/AsciiCase.h>
#include <linkcoder/ByteRuns.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/Percent.h>
#include <linkcoder/WildLink.h>

#include <array>
#include <vector>

#include "LinkRun.h"
#include "WildReading.h"

namespace linkcoder {
namespace {

// White space of more than one byte, as UTF-8: no-break, zero-width and
// ideographic spaces, and the byte-order mark that editors put first.
constexpr std::array<std::string_view, 4> kWideSpaces = {"\xC2\xA0", "\xE2\x80\x8B", "\xEF\xBB\xBF",
                                                         "\xE3\x80\x80"};

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// How many bytes of white space `text` starts with (`atEnd`: ends with).
std::size_t SpaceLength(std::string_view text, bool atEnd) {
  if (text.empty()) return 0;
  const char edge = atEnd ? text.back() : text.front();
  if (IsAsciiSpace(edge)) return 1;
  // A link starts and ends in ASCII: only then are the wide spaces looked for.
  if (static_cast<unsigned char>(edge) < 0x80) return 0;
  for (const std::string_view space : kWideSpaces) {
    if (atEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
  }
  return 0;
}

// What the escape at the start of `text` stands for, and its length; 0 for none.
struct Escape {
  char character = 0;
  std::size_t length = 0;
};
Escape EscapeAt(std::string_view text) {
  constexpr std::string_view kHtmlAmpersand = "&amp;";
  if (text.front() == '&')
    return {'&', text.starts_with(kHtmlAmpersand) ? kHtmlAmpersand.size() : 0};
  if (text.size() < 3 || text[0] != '%') return {};
  constexpr std::array<std::pair<std::string_view, char>, 4> kEscapes = {
      {{"3d", '='}, {"2b", '+'}, {"2f", '/'}, {"26", '&'}}};
  for (const auto& [hex, character] : kEscapes) {
    if (EqualsAnyCase(text.substr(1, 2), hex)) return {character, 3};
  }
  return {};
}

// Whether `text` starts with a scheme's name and "%3A%2F%2F": a link
// percent-encoded whole, as a query string holds it.
bool IsPercentEncodedLink(std::string_view text) {
  constexpr std::string_view kSeparator = "%3A%2F%2F";
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string_view name = scheme->linkPrefix.substr(0, scheme->linkPrefix.find(':'));
    if (StartsWithAnyCase(text, name) && StartsWithAnyCase(text.substr(name.size()), kSeparator)) {
      return true;
    }
  }
  return false;
}

// The bytes where a reading may differ from the text: an escape, "\\" of
// "\\/", URL-safe Base64.
constexpr ByteClass kPlainBytes = MakeByteClass({}, "&%\\-_", true);

// Visible ASCII of those: what most links are made of.
constexpr ByteClass kVisiblePlainBytes =
    MakeByteClass({{'!', '$'}, {'\'', ','}, {'.', '['}, {'`', '~'}}, "]^");

// How long what `rest` starts with reads as, written as `read`; 0 when it
// reads as itself.
std::size_t ReadingAt(std::string_view rest, char& read) {
  if (const Escape escape = EscapeAt(rest); escape.length > 0) {
    read = escape.character;
    return escape.length;
  }
  const char c = rest.front();
  if (c == '\\' && rest.substr(1).starts_with('/')) {
    read = '/';  // as a JSON string writes it
    return 2;
  }
  if (c == '-' || c == '_') {
    read = c == '-' ? '+' : '/';
    return 1;
  }
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  while (const std::size_t space = SpaceLength(text, false)) text.remove_prefix(space);
  while (const std::size_t space = SpaceLength(text, true)) text.remove_suffix(space);
  return text;
}

}  // namespace

std::string_view WithoutSpaceAround(std::string_view text) { return Trimmed(text); }

bool ReadsAsItStands(std::string_view text) {
  // Without a "%", no link percent-encoded whole; without white space, none
  // to drop.
  return WideRunEnd<kVisiblePlainBytes>(text, 0) == text.size();
}

std::string_view ReadWildLink(std::string_view text, std::string& room) {
  text = Trimmed(text);
  // A link percent-encoded whole is read whole first; what it held escaped
  // once more ("%253D") is read below.
  std::string whole;
  if (text.find('%') != std::string_view::npos && IsPercentEncodedLink(text)) {
    whole = PercentDecoded(text);
    text = whole;
  }
  // Most links read as they stand (a FlashGet link's "&" among them): those
  // are not copied.
  std::size_t at = RunEnd<kPlainBytes>(text, 0);
  char read = 0;
  while (at < text.size() && ReadingAt(text.substr(at), read) == 0) {
    at = RunEnd<kPlainBytes>(text, at + 1);
  }
  if (at == text.size() && whole.empty()) return text;
  room.assign(text.substr(0, at));
  while (at < text.size()) {
    const std::size_t plain = RunEnd<kPlainBytes>(text, at);
    room.append(text.substr(at, plain - at));
    at = plain;
    if (at == text.size()) break;
    if (const std::size_t length = ReadingAt(text.substr(at), read)) {
      room.push_back(read);
      at += length;
    } else {
      room.push_back(text[at++]);
    }
  }
  return room;
}

std::size_t WildLinkOrigin(std::string_view text, std::size_t readOffset) {
  const std::string_view trimmed = WithoutSpaceAround(text);
  // Each byte of a link percent-encoded whole, once decoded, comes from its
  // escape or from itself.
  std::vector<std::size_t> origins;
  std::string whole;
  std::string_view read = trimmed;
  if (IsPercentEncodedLink(trimmed)) {
    for (std::size_t at = 0; at < trimmed.size();) {
      origins.push_back(at);
      if (StartsWithPercentEscape(trimmed.substr(at))) {
        whole.push_back(static_cast<char>(HexDigitValue(trimmed[at + 1]) * 16 +
                                          HexDigitValue(trimmed[at + 2])));
        at += 3;
      } else {
        whole.push_back(trimmed[at++]);
      }
    }
    read = whole;
  }
  std::size_t at = 0;
  char unused = 0;
  for (std::size_t count = 0; count < readOffset && at < read.size(); ++count) {
    const std::size_t length = ReadingAt(read.substr(at), unused);
    at += length == 0 ? 1 : length;
  }
  const std::size_t inTrimmed = origins.empty()       ? at
                                : at < origins.size() ? origins[at]
                                                      : trimmed.size();
  return static_cast<std::size_t>(trimmed.data() - text.data()) + inTrimmed;
}

bool IsOneLink(std::string_view text) {
  text = WithoutSpaceAround(text);
  const std::optional<LinkStart> start = LinkStartOf(text);
  return start && ReadWholeRun(text, *start).end == text.size();
}

}  // namespace linkcoder
