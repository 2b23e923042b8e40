// Where an address goes: its host as browsers read it, and the host as shown
// so that it cannot look like another ("gоogle.com" with a Cyrillic "о",
// "example.com∕evil.com" with a division slash).
#pragma once

#include <linkcoder/CodePage.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

// The parts of "scheme://user@host:port/…" as browsers read them, as byte
// positions: the user name runs from `userInfo` to `host` less its "@"
// (empty when there is none), the host from `host` to `hostEnd`, and the
// authority, the port too, ends at `end`.
struct AddressAuthority {
  std::size_t userInfo;
  std::size_t host;
  std::size_t hostEnd;
  std::size_t end;
};

// The authority of `address`: after its scheme and "//" (for http, https,
// ftp, ws and wss after "scheme:" and any "/" and "\"), the host after the
// last "@" before the first "/", "?" or "#" (for those schemes "\" too), up
// to a ":" and its port. None for an address without one: no scheme, a
// scheme without "//", or ed2k, whose "//" is followed by "|file|". Leading
// spaces and control characters are passed over, as browsers do. `charset`
// says what `address` is: UTF-8 text, or the bytes of code page 936, whose
// characters of two bytes may hold "@" or "\" as their second byte.
std::optional<AddressAuthority> FindAuthority(std::string_view address,
                                              Charset charset = Charset::Utf8);

enum class HostForm {
  Text,   // as text: ASCII as it is, or each label Highly Restrictive (UTS #39)
  Ascii,  // in its "xn--" form: a label mixes scripts or holds a character not
          // of the recommended set
  Bytes,  // no host that a browser goes to: to be shown as its bytes
};

struct ShownHost {
  HostForm form;
  std::string text;   // Text: the host as UTS #46 maps it; Ascii: its "xn--" form
  std::string ascii;  // Text and Ascii: the "xn--" form
};

// `host`, UTF-8 text, as it is shown. A host of ASCII alone is kept as it
// is. Any other is mapped by UTS #46 as browsers map it (fullwidth "．"
// becomes ".", U+200B goes, capitals become small) and checked as they check
// it; it stays text only when each of its labels is Highly Restrictive.
ShownHost ShowHost(std::string_view host);

}  // namespace linkcoder
