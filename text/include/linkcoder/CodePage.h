// Conversion between Unicode text (UTF-8) and the byte strings that links are
// made of. Neither direction ever fails or drops the rest of the text; each
// says whether all of it carried as itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

enum class Charset {
  // Windows code page 936; characters it lacks in their GB18030 form.
  Cp936,
  Utf8,
};

// The other of the two.
constexpr Charset OtherCharset(Charset charset) {
  return charset == Charset::Utf8 ? Charset::Cp936 : Charset::Utf8;
}

// What a conversion gives, and whether its whole input was text that carried
// as itself (false: something was replaced, or kept as the bytes it came as).
struct Converted {
  std::string data;
  bool exact = true;

  bool operator==(const Converted&) const = default;
};

// The bytes of an address typed as `text`: in code page 936 each character
// where it has one, else its GB18030 form, so that every Unicode scalar value
// comes back from BytesToText(..., Charset::Cp936). Bytes of `text` that are
// not UTF-8 (a lone surrogate among them) are kept as they are, and the result
// is not exact.
Converted AddressToBytes(std::string_view text, Charset charset);

// The bytes of a link typed as `text`. Links are ASCII; in code page 936 a
// character that it lacks (a no-break or zero-width space, a byte-order mark)
// is the single byte "?", as the system conversion writes it, so that a stray
// character counts as one byte.
std::string LinkToBytes(std::string_view text, Charset charset);

// `bytes` read as `charset`; a sequence that does not read becomes U+FFFD, and
// the result is not exact. Code page 936 also reads GB18030 sequences.
Converted BytesToText(std::string_view bytes, Charset charset);

// `bytes` of a decoded address read the way a person reads them: as UTF-8
// when they are valid UTF-8 and look like it (LooksLikeUtf8), else as code
// page 936. Not exact when neither reading reads all of the bytes.
Converted BytesToText(std::string_view bytes);

// How surely BytesToText(bytes) reads the bytes of a decoded address: what
// a page's vote on the encoding of its names takes of them (PageVote.h).
enum class Certainty : std::uint8_t {
  Alike,      // ASCII, which reads alike in both, or bytes that neither reads all of
  Only,       // valid in one reading only
  Confident,  // both read them, and the names rule has plain evidence (see PageVote.h)
  Undecided,  // both read them, and the rule has less: a page may read them otherwise
};

struct NameReading {
  Charset charset;  // as BytesToText reads them
  Certainty certainty;

  bool operator==(const NameReading&) const = default;
};

// How BytesToText(bytes) reads `bytes`, and how surely.
NameReading ReadingOf(std::string_view bytes);

// The two BytesToText into `text`, whose room is kept from call to call: a
// caller that reads line after line allocates nothing for each. The second
// says which reading it took (UTF-8 for ASCII, which reads the same in both).
void BytesToTextInto(std::string_view bytes, Charset charset, Converted& text);
Charset BytesToTextInto(std::string_view bytes, Converted& text);
// The first where `charset` is given, else the second.
Charset BytesToTextInto(std::string_view bytes, const std::optional<Charset>& charset,
                        Converted& text);

}  // namespace linkcoder
