// Conversion between Unicode text (UTF-8) and the byte strings that links are
// made of. Neither direction ever fails or drops the rest of the text.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

enum class Charset {
  // Windows code page 936; characters it lacks in their GB18030 form.
  Cp936,
  Utf8,
};

// The bytes of `text` in `charset`. Bytes of `text` that are not valid UTF-8
// are kept as they are, so nothing typed is lost.
std::string TextToBytes(std::string_view text, Charset charset);

// `bytes` read as `charset`; a sequence that does not read becomes U+FFFD.
// Code page 936 also reads GB18030 sequences.
std::string BytesToText(std::string_view bytes, Charset charset);

// `bytes` read the way the window shows a result: as UTF-8 when they are valid
// UTF-8 and not plain ASCII, otherwise as code page 936.
std::string BytesToText(std::string_view bytes);

}  // namespace linkcoder
