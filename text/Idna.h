// Host names as browsers read them (the URL Standard's "domain to ASCII"):
// mapped by UTS #46 without its STD3 rules and without the transitional
// mapping, and checked for a leading mark, the context of the joiners and the
// Bidi rule, but not for hyphens or lengths. Labels that are ASCII already,
// "xn--" ones too, are taken as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkcoder {

using HostLabels = std::vector<std::u32string>;

// The labels of `host`, UTF-8 text, mapped and composed (NFC) as UTS #46
// maps them and split at the full stops they hold; none when the host holds
// a character that UTS #46 disallows or bytes that are no UTF-8.
std::optional<HostLabels> MapHost(std::string_view host);

// Whether a mapped host passes the checks of UTS #46 that browsers make.
bool AreValidLabels(const HostLabels& labels);

// The ASCII form of mapped labels: each label beyond ASCII as "xn--" and its
// Punycode, joined by "."; none when Punycode cannot write a label.
std::optional<std::string> AsciiForm(const HostLabels& labels);

// Whether UTS #46 maps `point` to "." (U+3002, U+FF0E, U+FF61), or it is one.
bool MapsToFullStop(char32_t point);

}  // namespace linkcoder
