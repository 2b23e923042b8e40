// ASCII letters in either case, as link prefixes, scheme names and other
// names of the command line are compared; every other byte only as itself.
#pragma once

#include <algorithm>
#include <string_view>

namespace linkcoder {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsAnyCase(std::string_view text, std::string_view expected) {
  return std::equal(text.begin(), text.end(), expected.begin(), expected.end(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

constexpr bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsAnyCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace linkcoder
