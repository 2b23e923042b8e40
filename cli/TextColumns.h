// How wide text stands on a terminal and where its lines may break, for
// --help: libunistring's rules on POSIX, the same rules for the usage's own
// characters on Windows, where there is no libunistring.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder::cli {

// The columns that UTF-8 `text` takes: two for a wide (Chinese) character.
int Columns(std::string_view text);

// `text` in lines of at most `width` columns, those after the first led by
// `indent`. Chinese breaks between characters, as Unicode's rules allow; in
// ASCII only after a space, so that "--scheme", a path or "%2F" stays whole.
std::string Wrapped(std::string_view text, int width, std::string_view indent);

}  // namespace linkcoder::cli
