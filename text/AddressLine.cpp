/*
 * Turns an address's bytes into one line of text: plain ASCII passes as it is, the rest is
 * decoded, checked and escaped by way of the caller's room.
 */
#include <linkcoder/AddressLine.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/Utf8.h>

namespace linkcoder {

AddressLine AddressAsLine(std::string_view address, const std::optional<Charset>& charset,
                          AddressLineRoom& room) {
  // A user name's dots are escaped, so an "@" takes the long way.
  if (IsPrintableAscii(address) && address.find('@') == std::string_view::npos) {
    return {address, LineFailure::None};
  }
  const Charset reading = BytesToTextInto(address, charset, room.text);
  if (!room.text.exact) return {{}, LineFailure::NotText};
  // Looked for in the decoded text, before escaping can alter it.
  if (HasLineBreak(room.text.data)) return {{}, LineFailure::LineBreak};
  return {EscapeAddressDisguises(room.text.data, reading, Disguises::All, room.escaped),
          LineFailure::None};
}

}  // namespace linkcoder
