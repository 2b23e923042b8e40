// Characters that make an address or a file name look like another where it
// is shown: control characters, which a terminal acts on (ESC "[2K" clears the
// line, ESC "]0;" retitles the window), and the bidirectional controls, which
// turn the text after them around ("photo" U+202E "gpj.exe" shows as
// "photoexe.jpg").
#pragma once

#include <linkcoder/CodePage.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

enum class Disguises {
  // C0 controls but CR and LF (a caller decides on line breaks), DEL, C1
  // controls, U+2028, U+2029 and the bidirectional controls.
  All,
  // U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069 alone.
  Bidirectional,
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

}  // namespace linkcoder
