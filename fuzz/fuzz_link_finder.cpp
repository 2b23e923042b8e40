// Finding links in any text gives the same links however the text is cut into
// pieces; each starts with a link prefix, where its line and column say, after
// the link before it, and holds nothing a link cannot hold. A whole link that
// a cut is put after is found cut, and a cut one never decodes; spaces and
// Base64 put after it cut it unless it carries its wrapper whole, spaces and
// text never; a text read as one link is the one link the finder finds in it,
// decoded alike; at every vector level the same.
#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScanner.h>
#include <linkcoder/VectorLevel.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "WildReading.h"

namespace {

using linkcoder::FoundLink;

std::vector<FoundLink> Find(std::string_view text, std::size_t pieceSize) {
  std::vector<FoundLink> links;
  linkcoder::LinkFinder finder([&links](const FoundLink& link) { links.push_back(link); });
  for (std::size_t at = 0; at < text.size(); at += pieceSize)
    finder.Feed(text.substr(at, pieceSize));
  finder.Finish();
  return links;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), Lower);
  return lowered;
}

// Where in `text` a link at `line` and `column` starts.
std::size_t OffsetOf(std::string_view text, const FoundLink& link) {
  std::size_t lineStart = 0;
  for (std::uint64_t line = 1; line < link.line; ++line) {
    const std::size_t newline = text.find('\n', lineStart);
    FUZZ_CHECK(newline != std::string_view::npos);
    lineStart = newline + 1;
  }
  return lineStart + link.column - 1;
}

bool IsLinkByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/' || c == '=' || c == '&' || c == '-' || c == '_' || c == '%' || c == ';' ||
         c == '\\' || c == '\r' || c == '\n';
}

// How long the separator after the scheme's name is, in any of its forms; 0
// for none.
std::size_t SeparatorLength(std::string_view rest) {
  for (const std::string_view separator : {"://", ":\\/\\/", "%3a%2f%2f"}) {
    if (Lowered(rest.substr(0, separator.size())) == separator) return separator.size();
  }
  return 0;
}

// What cuts a link when Base64 follows it; "QUFB=" is put after it, which
// no scheme name can start.
constexpr std::string_view kCuts[] = {"\u200B", "&shy;",    "&#8203;", "%E2%80%8B", "<wbr>",
                                      "!",      "\u00AD",   "…",       "...",       "\\u200b",
                                      ".",      "\xA1\xAD", "\u2060",  "#"};

// Spaces and tabs: before Base64 they cut a link that does not carry its
// scheme's wrapper whole (a QQ Xuanfeng link has none), before text they end
// any link whole.
constexpr std::string_view kSpaces[] = {" ", "\t", " \t ", "\u200B "};

std::vector<FoundLink> Scan(std::string_view text, std::size_t pieceSize) {
  std::vector<FoundLink> links;
  linkcoder::LinkScanner scanner([&links](const FoundLink& link) { links.push_back(link); });
  for (std::size_t at = 0; at < text.size(); at += pieceSize)
    scanner.Feed(text.substr(at, pieceSize));
  scanner.Finish();
  return links;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] % 64 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<FoundLink> links = Find(text, text.size() + 1);
  FUZZ_CHECK(Find(text, pieceSize) == links);
  FUZZ_CHECK(Find(text, 1) == links);
  // The vector loops find what the ordinary ones find.
  for (const linkcoder::VectorLevel level : linkcoder::kVectorLevels) {
    linkcoder::LimitVectorLevel(level);
    FUZZ_CHECK(Find(text, text.size() + 1) == links);
  }
  linkcoder::LimitVectorLevel(linkcoder::kHighestVectorLevel);
  FUZZ_CHECK(Scan(text, pieceSize) == Scan(text, text.size() + 1));

  std::size_t previousEnd = 0;
  for (const FoundLink& link : links) {
    const linkcoder::LinkScheme* scheme = link.scheme;
    FUZZ_CHECK(scheme != nullptr);
    const std::string_view name =
        std::string_view(scheme->linkPrefix).substr(0, scheme->linkPrefix.find(':'));
    FUZZ_CHECK(Lowered(link.text.substr(0, name.size())) == Lowered(name));
    const std::size_t separator = SeparatorLength(std::string_view(link.text).substr(name.size()));
    FUZZ_CHECK(separator > 0);
    const std::size_t prefixLength = name.size() + separator;
    FUZZ_CHECK(link.tooLong ? link.text.size() == prefixLength : link.text.size() > prefixLength);
    FUZZ_CHECK(std::ranges::all_of(link.text.substr(prefixLength), IsLinkByte));
    FUZZ_CHECK(std::ranges::count(link.text, '&') <= (scheme->siteTag ? 1 : 0));
    FUZZ_CHECK(std::ranges::count(link.text, ';') <= (scheme->siteTag ? 1 : 0));

    const std::size_t offset = OffsetOf(text, link);
    FUZZ_CHECK(offset >= previousEnd);
    FUZZ_CHECK(text.substr(offset, prefixLength) == link.text.substr(0, prefixLength));
    // The link is the bytes it was found as; only a joined one holds line breaks.
    const std::size_t end = offset + link.text.size();
    if (!link.tooLong) FUZZ_CHECK(text.substr(offset, link.text.size()) == link.text);
    FUZZ_CHECK(link.joined == (link.text.find_first_of("\r\n") != std::string::npos));
    FUZZ_CHECK(!link.joined || !scheme->wrapperHead.empty());
    previousEnd = end;
    linkcoder::LinkRoom room;
    const linkcoder::DecodedLink decoded = linkcoder::DecodeFoundLink(link, nullptr, room);
    FUZZ_CHECK(decoded.scheme == scheme);
    if (link.cut != linkcoder::FailureDetail::Kind::None || link.tooLong) {
      FUZZ_CHECK(decoded.status != linkcoder::LinkDecodeStatus::Decoded);
    }
    // A cut put after a whole link, and Base64 after it: found cut. After a
    // site tag the address is whole whatever follows.
    const bool inTag = scheme->siteTag && (link.text.find('&') != std::string::npos ||
                                           Lowered(link.text).find("%26") != std::string::npos);
    if (!link.tooLong && link.cut == linkcoder::FailureDetail::Kind::None && !inTag) {
      // The link found again where it starts in `text` with `after` put after it.
      const auto foundAgain = [&](std::string_view after) {
        const std::string wrecked =
            std::string(text.substr(0, end)).append(after).append(text.substr(end));
        const std::vector<FoundLink> again = Find(wrecked, pieceSize);
        const auto same = std::ranges::find_if(again, [&](const FoundLink& each) {
          return each.line == link.line && each.column == link.column;
        });
        FUZZ_CHECK(same != again.end());
        return *same;
      };
      const std::string_view cut = kCuts[link.text.size() % std::size(kCuts)];
      FUZZ_CHECK(foundAgain(std::string(cut) + "QUFB=").cut !=
                 linkcoder::FailureDetail::Kind::None);
      // A link that the next one's name ends within an escape ("…%2" before
      // "FLASHGET://", whose "F" was the escape's) ends otherwise once
      // anything stands between them.
      const std::string_view tail = std::string_view(link.text).substr(link.text.size() - 2);
      if (tail.find('%') == std::string_view::npos) {
        const std::string spaces(kSpaces[link.column % std::size(kSpaces)]);
        const bool carriesWrapper =
            !scheme->wrapperHead.empty() && decoded.status == linkcoder::LinkDecodeStatus::Decoded;
        const FoundLink beforeBase64 = foundAgain(spaces + "QUFB=");
        FUZZ_CHECK((beforeBase64.cut == linkcoder::FailureDetail::Kind::None) == carriesWrapper);
        if (carriesWrapper) FUZZ_CHECK(beforeBase64 == link);
        FUZZ_CHECK(foundAgain(spaces + "提取码") == link);
      }
    }
  }

  // A text read as one link is the link the finder finds in it, decoded alike.
  if (linkcoder::IsOneLink(text) && links.empty()) {
    // A prefix alone, which is no link to find, or the check text and what
    // a run holds, as the design's links are read ("thunderXYZ…").
    const std::string_view trimmed = linkcoder::WithoutSpaceAround(text);
    std::string room;
    const std::string read = Lowered(linkcoder::ReadWildLink(text, room));
    FUZZ_CHECK(std::ranges::any_of(linkcoder::LinkSchemes, [&](const linkcoder::LinkScheme* each) {
      return trimmed.starts_with(each->checkText) || read == Lowered(each->linkPrefix);
    }));
  } else if (linkcoder::IsOneLink(text)) {
    const FoundLink& only = links.front();
    FUZZ_CHECK(only.cut == linkcoder::FailureDetail::Kind::None);
    linkcoder::LinkRoom foundRoom;
    linkcoder::LinkRoom wholeRoom;
    const linkcoder::DecodedLink found = linkcoder::DecodeFoundLink(only, nullptr, foundRoom);
    const linkcoder::DecodedLink whole =
        linkcoder::DecodeLinkInto(nullptr, text, linkcoder::LinkReading::Wild, wholeRoom);
    if (!only.tooLong) {
      FUZZ_CHECK(found.status == whole.status);
      FUZZ_CHECK(found.address == whole.address);
    }
  }
  return 0;
}
