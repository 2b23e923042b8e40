// Strict UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

bool IsAscii(std::string_view text);

// `bytes` themselves when they are valid UTF-8; otherwise with every byte
// that is not ASCII as "%" and two upper-case hex digits. Either way valid
// text, and as an address it asks a server for the same bytes.
std::string Utf8OrPercentEscaped(std::string_view bytes);

}  // namespace linkcoder
