#include <linkcoder/AsciiCase.h>
#include <linkcoder/Host.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <array>

#include "CodePoints.h"
#include "Cp936Characters.h"
#include "HostScripts.h"
#include "Idna.h"

namespace linkcoder {
namespace {

// The schemes whose addresses browsers read with the URL Standard's special
// rules: "\" as "/", and any slashes after the scheme.
bool IsSpecial(std::string_view scheme) {
  constexpr std::array<std::string_view, 5> kSpecial = {"ftp", "http", "https", "ws", "wss"};
  return std::any_of(kSpecial.begin(), kSpecial.end(),
                     [&](std::string_view name) { return EqualsAnyCase(scheme, name); });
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

// What the URL Standard forbids in a domain once it is mapped: a mapping may
// make them ("＠" is "@").
bool IsForbiddenInDomain(char c) {
  constexpr std::string_view kForbidden = "#%/:<>?@[\\]^|";
  return static_cast<std::uint8_t>(c) <= 0x20 || c == 0x7F ||
         kForbidden.find(c) != std::string_view::npos;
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
  AddressAuthority authority{at, at, at, address.size()};
  std::size_t portColon = std::string_view::npos;
  bool inBrackets = false;
  while (at < address.size()) {
    const char c = address[at];
    if (c == '/' || c == '?' || c == '#' || (special && c == '\\')) break;
    if (c == '@') {
      authority.host = at + 1;
      portColon = std::string_view::npos;
      inBrackets = false;
    } else if (c == '[') {
      inBrackets = true;
    } else if (c == ']') {
      inBrackets = false;
    } else if (c == ':' && !inBrackets && portColon == std::string_view::npos) {
      portColon = at;
    }
    at += charset == Charset::Cp936 ? Cp936CharacterLength(address, at) : 1;
  }
  authority.end = std::min(at, address.size());
  authority.hostEnd = portColon != std::string_view::npos ? portColon : authority.end;
  return authority;
}

ShownHost ShowHost(std::string_view host) {
  if (IsAscii(host)) return {HostForm::Text, std::string(host), std::string(host)};
  const std::optional<HostLabels> labels = MapHost(host);
  if (!labels || !AreValidLabels(*labels)) return {HostForm::Bytes, {}, {}};
  std::optional<std::string> ascii = AsciiForm(*labels);
  if (!ascii || ascii->empty() || std::any_of(ascii->begin(), ascii->end(), IsForbiddenInDomain)) {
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

}  // namespace linkcoder
