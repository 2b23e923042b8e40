// The text that a box shows for the bytes of a decoded address.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// `bytes` up to their first zero byte, as a box that takes a zero-terminated
// string shows them; read as an address is read (BytesToText); what would
// disguise it in a box as the %XX of its bytes, and its host and user name as
// they read (EscapeAddressDisguises, Disguises::InBoxes), so that the text
// reads as the address is ("photo" U+202E "gpj.exe" would show as
// "photoexe.jpg", "a" U+200B "b" as "ab").
std::string ResultText(std::string_view bytes);

}  // namespace linkcoder
