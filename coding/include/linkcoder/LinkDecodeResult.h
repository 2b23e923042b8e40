// What decoding a link gives.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

enum class LinkDecodeStatus { Decoded, WrongScheme, BadPayload };

struct LinkDecodeResult {
  LinkDecodeStatus status;
  std::string bytes;         // the address, when Decoded
  std::string_view message;  // the message to show, when not Decoded (UTF-8)

  bool operator==(const LinkDecodeResult&) const = default;
};

}  // namespace linkcoder
