// Characters that make an address or a file name look like another where it
// is shown: control characters, which a terminal acts on (ESC "[2K" clears the
// line, ESC "]0;" retitles the window); the bidirectional controls, which
// turn the text after them around ("photo" U+202E "gpj.exe" shows as
// "photoexe.jpg"); and the characters that show as nothing or as a space
// (U+200B, U+2060, U+FEFF, the variation selectors, U+3164 and the other
// Default_Ignorable_Code_Point characters, every format character, every
// space but U+0020, the line and paragraph separators).
#pragma once

#include <linkcoder/CodePage.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

enum class Disguises {
  // In a line of text: all of the above, with the C0 controls but CR and LF
  // (a caller decides on line breaks), DEL and the C1 controls.
  All,
  // In a file name: All, CR and LF too, but U+00A0 and U+3000, which names hold.
  InNames,
  // In a box of the window: All but the C0 controls and DEL, which the box
  // shows as such, line breaks as line breaks.
  InBoxes,
};

// How many bytes long the disguising character at `at` in the UTF-8 `text`
// is; 0 when none starts there.
std::size_t DisguiseLength(std::string_view text, std::size_t at, Disguises which);

// `text`, read from an address's bytes in `charset`, with each disguising
// character written as the %XX of the bytes that make it in the address: its
// UTF-8 bytes, or its GB18030 ones. In a URL "%XX" stands for the byte, so
// the escaped text still names the same bytes; "%" itself is left as it is.
// Returns `text` itself when it holds none, else the escaped text made in `room`.
std::string_view EscapeDisguises(std::string_view text, Charset charset, Disguises which,
                                 std::string& room);

// EscapeDisguises for the text of an address, which also shows where the
// address goes: its host as ShowHost shows it (a host no browser goes to as
// the %XX of its bytes beyond ASCII), and in the user name before it each
// "." and each character that UTS #46 takes for one as %XX, so that
// "https://www.example.com@evil.test/" cannot read as a host. User names
// without one ("ftp://dygod1:dygod1@…") stay as they are.
std::string_view EscapeAddressDisguises(std::string_view text, Charset charset, Disguises which,
                                        std::string& room);

}  // namespace linkcoder
