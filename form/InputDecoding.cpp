#include "InputDecoding.h"

#include <linkcoder/CodePage.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/Percent.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <functional>

namespace linkcoder::form {
namespace {

// Each link the finder finds in `text`, in order.
void ForEachLink(std::string_view text, const LinkFinder::Sink& sink) {
  LinkFinder finder(sink);
  finder.Feed(text);
  finder.Finish();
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
    // Links of other schemes, cut ones and those too long fail with their detail.
    const DecodedLink link = DecodeFoundLink(found, &scheme, room);
    if (link.status == LinkDecodeStatus::Decoded) {
      decoded.addresses.push_back(OnOneLine(ResultText(link.address)));
    } else {
      decoded.failures.push_back({found.line, link.message, DetailText(link.detail)});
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
  return {{}, {{0, wild.message, DetailText(wild.detail)}}};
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
