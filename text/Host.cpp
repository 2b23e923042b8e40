#include <linkcoder/AsciiCase.h>
#include <linkcoder/ByteRuns.h>
#include <linkcoder/Host.h>
#include <linkcoder/Utf8.h>

#include <algorithm>

#include "CodePoints.h"
#include "Cp936Characters.h"
#include "HostScripts.h"
#include "Idna.h"

namespace linkcoder {
namespace {

// The schemes whose addresses browsers read with the URL Standard's special
// rules: "\" as "/", and any slashes after the scheme.
bool IsSpecial(std::string_view scheme) {
  switch (scheme.size()) {
    case 2:
      return EqualsAnyCase(scheme, "ws");
    case 3:
      return EqualsAnyCase(scheme, "ftp") || EqualsAnyCase(scheme, "wss");
    case 4:
      return EqualsAnyCase(scheme, "http");
    case 5:
      return EqualsAnyCase(scheme, "https");
    default:
      return false;
  }
}

// Where the scheme's ":" is, at `from` or after it; npos when none starts there.
std::size_t SchemeEnd(std::string_view address, std::size_t from) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (from >= address.size() || !isLetter(address[from])) return std::string_view::npos;
  std::size_t at = from + 1;
  while (at < address.size() &&
         (isLetter(address[at]) || (address[at] >= '0' && address[at] <= '9') ||
          address[at] == '+' || address[at] == '-' || address[at] == '.')) {
    ++at;
  }
  return at < address.size() && address[at] == ':' ? at : std::string_view::npos;
}

// What a host holds: all but what ends the authority and what parts it.
constexpr ByteClass kHostBytes = MakeByteClass({{'?', '@'}}, "/#:[", true);
constexpr ByteClass kSpecialHostBytes = MakeByteClass({{'?', '@'}, {'[', '\\'}}, "/#:", true);

// What the URL Standard allows in a domain once it is mapped: a mapping may
// make what it forbids ("＠" is "@"). All the others are "xn--" forms' bytes.
constexpr ByteClass kDomainBytes =
    MakeByteClass({{0x00, 0x20}, {':', ':'}, {'>', '@'}, {'[', '^'}}, "#%/<|\x7F", true);

// ShowHost of a host beyond ASCII.
ShownHost MapAndJudge(std::string_view host) {
  const std::optional<HostLabels> labels = MapHost(host);
  if (!labels || !AreValidLabels(*labels)) return {HostForm::Bytes, {}, {}};
  std::optional<std::string> ascii = AsciiForm(*labels);
  if (!ascii || ascii->empty() || RunEnd<kDomainBytes>(*ascii, 0) != ascii->size()) {
    return {HostForm::Bytes, {}, {}};
  }
  if (!std::all_of(labels->begin(), labels->end(),
                   [](const std::u32string& label) { return IsHighlyRestrictive(label); })) {
    return {HostForm::Ascii, *ascii, *ascii};
  }
  std::string text;
  for (const std::u32string& label : *labels) {
    if (&label != &labels->front()) text.push_back('.');
    for (const char32_t point : label) AppendUtf8(point, text);
  }
  return {HostForm::Text, std::move(text), std::move(*ascii)};
}

}  // namespace

std::optional<AddressAuthority> FindAuthority(std::string_view address, Charset charset) {
  std::size_t start = 0;
  while (start < address.size() && static_cast<std::uint8_t>(address[start]) <= 0x20) ++start;
  const std::size_t colon = SchemeEnd(address, start);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = address.substr(start, colon - start);
  const bool special = IsSpecial(scheme);
  std::size_t at = colon + 1;
  if (special) {
    while (at < address.size() && (address[at] == '/' || address[at] == '\\')) ++at;
  } else if (address.substr(at, 2) == "//" && !EqualsAnyCase(scheme, "ed2k")) {
    at += 2;
  } else {
    return std::nullopt;
  }
  AddressAuthority authority{at, at, at, at};
  const auto step = [&](std::size_t from) {
    return charset == Charset::Cp936 ? Cp936CharacterLength(address, from) : 1;
  };
  if (charset == Charset::Cp936) {
    // A character's second byte may be "@" or "\": character by character.
    for (; at < address.size(); at += step(at)) {
      const char c = address[at];
      if (c == '/' || c == '?' || c == '#' || (special && c == '\\')) break;
      if (c == '@') authority.host = at + 1;
    }
    authority.end = std::min(at, address.size());
  } else {
    // The last "@", and the first ":" after it, which is the port's unless a
    // bracket comes first, found among the few bytes of the authority.
    std::size_t portColon = std::string_view::npos;
    bool bracket = false;
    for (;; ++at) {
      at = special ? RunEnd<kSpecialHostBytes>(address, at) : RunEnd<kHostBytes>(address, at);
      const char c = at < address.size() ? address[at] : '/';
      if (c == '@') {
        authority.host = at + 1;
        portColon = std::string_view::npos;
        bracket = false;
      } else if (c == ':') {
        portColon = std::min(portColon, at);
      } else if (c == '[') {
        bracket = true;
      } else {
        break;
      }
    }
    authority.end = std::min(at, address.size());
    if (!bracket) {
      authority.hostEnd = std::min(portColon, authority.end);
      return authority;
    }
  }
  // The port's ":" is the first outside the brackets of an IPv6 address.
  bool inBrackets = false;
  for (at = authority.host; at < authority.end; at += step(at)) {
    const char c = address[at];
    if (c == ':' && !inBrackets) break;
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
  }
  authority.hostEnd = std::min(at, authority.end);
  return authority;
}

ShownHost ShowHost(std::string_view host) {
  if (IsAscii(host)) return {HostForm::Text, std::string(host), std::string(host)};
  // The addresses of a page or a list mostly share their host: the last one
  // shown on this thread is kept.
  thread_local std::string lastHost;
  thread_local ShownHost lastShown;
  if (host != lastHost) {
    lastShown = MapAndJudge(host);
    lastHost.assign(host);
  }
  return lastShown;
}

}  // namespace linkcoder
