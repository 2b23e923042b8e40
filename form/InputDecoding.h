// What a decode button makes of the input box: one link, or the links found
// in a chat line, a page's text or several lines.
#pragma once

#include <linkcoder/LinkScheme.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linkcoder::form {

// A link of the input that did not decode, and why.
struct FailedLink {
  std::uint64_t line;        // in the input, from 1; 0: the input read as one link
  std::string_view message;  // as the design words it (UTF-8)
  std::string detail;        // what was found and where (UTF-8); may be empty

  bool operator==(const FailedLink&) const = default;
};

struct DecodedInput {
  // As the output box shows them (UTF-8): the one link's address as it is,
  // else each found one on a line of its own, its line breaks as %0D and %0A.
  std::vector<std::string> addresses;
  std::vector<FailedLink> failures;
};

// The input (UTF-8, each line break CR LF) for the decode button of `scheme`.
// A link that the design's exact reading decodes gives that address; else the
// input is one link when, white space around it dropped, it is nothing but a
// link (its prefix in any case), read as found in the wild; else each link
// found in it is one, and those of other schemes fail. Without any link of
// `scheme` the input fails as a whole, with the scheme's wrong-scheme message.
DecodedInput DecodeInput(const LinkScheme& scheme, std::string_view input);

// The scheme of the input's first link, when it has one.
const LinkScheme* FirstLinkScheme(std::string_view input);

}  // namespace linkcoder::form
