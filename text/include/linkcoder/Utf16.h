// UTF-16 text, as Qt's strings and the Windows wide functions hold it, and
// UTF-8, which the libraries work on.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// `text` as UTF-8; a lone surrogate, which is no character, as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// `text` as UTF-16; a byte that starts no valid UTF-8 sequence as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace linkcoder
