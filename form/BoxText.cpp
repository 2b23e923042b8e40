/*
 * Brings box text to one form, whichever line breaks it holds, by copying the stretches between
 * breaks and writing each break anew.
 */
#include "BoxText.h"

#include <linkcoder/Utf16.h>

namespace linkcoder::form {

std::string BoxBytes(std::u16string_view text) {
  const std::string utf8 = Utf16ToUtf8(text);
  const std::string_view rest(utf8);
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0;;) {
    const std::size_t lineBreak = rest.find_first_of("\r\n", at);
    bytes.append(rest.substr(at, lineBreak - at));
    if (lineBreak == std::string_view::npos) return bytes;
    bytes += "\r\n";
    // CR LF counts as one break: "a\r\n\rb" has two, not three.
    at = lineBreak + (rest.substr(lineBreak, 2) == "\r\n" ? 2 : 1);
  }
}

bool EndsWithLineBreak(std::u16string_view text) {
  return text.ends_with(u'\n') || text.ends_with(u'\r');
}

}  // namespace linkcoder::form
