/*
 * Turns raw bytes, cut at their first NUL, into text with address disguises escaped.
 */
#include <linkcoder/CodePage.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/ResultText.h>

namespace linkcoder {

std::string ResultText(std::string_view bytes) {
  Converted text;
  const Charset charset = BytesToTextInto(bytes.substr(0, bytes.find('\0')), text);
  std::string room;
  const std::string_view shown =
      EscapeAddressDisguises(text.data, charset, Disguises::InBoxes, room);
  // Equal data pointers mean the result was built in `room`.
  return shown.data() == room.data() ? std::move(room) : std::move(text.data);
}

}  // namespace linkcoder
