#include "InputDecoding.h"

#include <linkcoder/CodePage.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/Percent.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <functional>

#include "FailureDetail.h"

namespace linkcoder::form {
namespace {

// Each link the finder finds in `text`, in order.
void ForEachLink(std::string_view text, const LinkFinder::Sink& sink) {
  LinkFinder finder(sink);
  finder.Feed(text);
  finder.Finish();
}

// Whether `text`, white space around it dropped, is one link and nothing else.
bool IsOneLink(std::string_view text) {
  std::string room;
  const std::string_view link = ReadWildLink(text, room);
  if (FindLinkScheme(link) == nullptr) return false;
  int found = 0;
  bool whole = false;
  ForEachLink(link, [&](const FoundLink& each) {
    // One too long to be held runs on from its prefix; the decoder reads it whole.
    whole = ++found == 1 && each.line == 1 && each.column == 1 &&
            (each.tooLong || each.text.size() == link.size());
  });
  return found == 1 && whole;
}

// An address on a line of its own.
std::string OnOneLine(std::string_view shown) {
  std::string line;
  line.reserve(shown.size());
  for (const char c : shown) {
    if (c == '\r' || c == '\n') {
      AppendPercentEscaped(std::string_view(&c, 1), line);
    } else {
      line += c;
    }
  }
  return line;
}

DecodedInput FoundLinks(const LinkScheme& scheme, std::string_view input) {
  DecodedInput decoded;
  LinkRoom room;
  ForEachLink(input, [&](const FoundLink& found) {
    if (found.scheme != &scheme) {
      decoded.failures.push_back(
          {found.line, scheme.wrongSchemeMessage, OtherSchemeDetail(*found.scheme)});
      return;
    }
    if (found.tooLong) {
      decoded.failures.push_back({found.line, BadPayloadMessage, {}});
      return;
    }
    const DecodedLink link = DecodeLinkInto(&scheme, found.text, LinkReading::Wild, room);
    if (link.status == LinkDecodeStatus::Decoded) {
      decoded.addresses.push_back(OnOneLine(ResultText(link.address)));
    } else {
      decoded.failures.push_back({found.line, link.message, DetailOf(scheme, link)});
    }
  });
  if (decoded.addresses.empty() && decoded.failures.empty()) {
    decoded.failures.push_back({0, scheme.wrongSchemeMessage, {}});
  }
  return decoded;
}

}  // namespace

DecodedInput DecodeInput(const LinkScheme& scheme, std::string_view input) {
  LinkRoom room;
  // The design's reading first: what it decodes keeps its address to the byte.
  const std::string bytes = LinkToBytes(input, Charset::Cp936);
  const DecodedLink exact = DecodeLinkInto(&scheme, bytes, LinkReading::Exact, room);
  if (exact.status == LinkDecodeStatus::Decoded) return {{ResultText(exact.address)}, {}};
  if (!IsOneLink(input)) return FoundLinks(scheme, input);
  const DecodedLink wild = DecodeLinkInto(&scheme, input, LinkReading::Wild, room);
  if (wild.status == LinkDecodeStatus::Decoded) return {{ResultText(wild.address)}, {}};
  return {{}, {{0, wild.message, DetailOf(scheme, wild)}}};
}

const LinkScheme* FirstLinkScheme(std::string_view input) {
  std::string room;
  if (const LinkScheme* scheme = FindLinkScheme(ReadWildLink(input, room))) return scheme;
  const LinkScheme* first = nullptr;
  ForEachLink(input, [&first](const FoundLink& found) {
    if (first == nullptr) first = found.scheme;
  });
  return first;
}

}  // namespace linkcoder::form
