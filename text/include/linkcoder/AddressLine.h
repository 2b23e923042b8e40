// A decoded address as one line of text, as the command line writes it.
#pragma once

#include <linkcoder/CodePage.h>

#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

// Why an address cannot be one line of text.
enum class LineFailure {
  None,
  NotText,    // its bytes are no text in the reading used
  LineBreak,  // it holds a CR or a LF
};

struct AddressLine {
  std::string_view text;  // when there is no failure
  LineFailure failure;
};

// Room kept from address to address.
struct AddressLineRoom {
  Converted text;
  std::string escaped;
};

// `address` read as `charset`, or as a person reads it (BytesToText) when
// none is given, with what would disguise it as the %XX of its bytes and its
// host and user name as they read (EscapeAddressDisguises, Disguises::All).
// Printable ASCII without an "@" is the address itself.
AddressLine AddressAsLine(std::string_view address, const std::optional<Charset>& charset,
                          AddressLineRoom& room);

}  // namespace linkcoder
