// Between the UTF-16 text of the window's boxes and the UTF-8 bytes that the
// link operations take.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder::form {

// `text` as UTF-8, each line break (CR LF, LF or CR) CR LF; a lone surrogate
// as U+FFFD.
std::string BoxBytes(std::u16string_view text);

// Whether `text` ends with a line break.
bool EndsWithLineBreak(std::u16string_view text);

}  // namespace linkcoder::form
