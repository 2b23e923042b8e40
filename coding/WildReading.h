// What the decoding of links needs to know of the wild reading
// (ReadWildLink): the white space it drops, and where what it read came from.
#pragma once

#include <cstddef>
#include <string_view>

namespace linkcoder {

// `text` without the white space around it that the wild reading drops.
std::string_view WithoutSpaceAround(std::string_view text);

// Whether `text` is visible ASCII that ReadWildLink reads as itself, as a
// found link mostly is: told faster than it is read. (Other text may read as
// itself too.)
bool ReadsAsItStands(std::string_view text);

// Where in `text` the byte at `readOffset` of ReadWildLink(text) was read
// from: the escape or the character that stands for it.
std::size_t WildLinkOrigin(std::string_view text, std::size_t readOffset);

}  // namespace linkcoder
