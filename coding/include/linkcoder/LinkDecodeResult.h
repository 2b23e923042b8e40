// What decoding a link gives.
#pragma once

#include <linkcoder/LinkFailure.h>

#include <string>
#include <string_view>

namespace linkcoder {

// How a decode ended: with the address; with a link of no scheme or of
// another scheme than asked for, or whose payload lacks the scheme's wrapper;
// or with a payload that is not Base64 of a whole number of groups.
enum class LinkDecodeStatus { Decoded, WrongScheme, BadPayload };

// The status as a program writes it down: "decoded", "wrongScheme", "badPayload".
constexpr std::string_view NameOf(LinkDecodeStatus status) {
  switch (status) {
    case LinkDecodeStatus::Decoded:
      return "decoded";
    case LinkDecodeStatus::WrongScheme:
      return "wrongScheme";
    case LinkDecodeStatus::BadPayload:
      break;
  }
  return "badPayload";
}

struct LinkDecodeResult {
  LinkDecodeStatus status;
  std::string bytes;          // the address, when Decoded
  std::string_view message;   // the message to show, when not Decoded (UTF-8)
  FailureDetail detail = {};  // what was found and where, shown after the message

  bool operator==(const LinkDecodeResult&) const = default;
};

}  // namespace linkcoder
