/*
 * Converts between UTF-8 text and bytes in UTF-8 or code page 936, and judges which of the two
 * unlabelled bytes are in. For code page 936 the table-driven runs do the bulk: each stops at a
 * character it cannot handle, a loop here deals with that one and starts the next run behind it.
 * `exact` starts true and is cleared where something had to be replaced or kept unconverted. ASCII
 * reads alike in both charsets, so the public functions settle it first.
 */
#include <linkcoder/CodePage.h>
#include <linkcoder/Utf8.h>

#include "BlockWriter.h"
#include "CodePoints.h"
#include "Cp936Table.h"
#include "Gb18030Forms.h"
#include "Utf8Evidence.h"

namespace linkcoder {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Writes `text` in code page 936, handing each character it lacks to
// `lacking`; a byte that is not UTF-8 is kept as it came and clears `exact`.
template <class Lacking>
std::string Cp936FromUtf8(std::string_view text, bool& exact, Lacking lacking) {
  std::string bytes;
  bytes.reserve(text.size());
  BlockWriter out(bytes);
  for (std::size_t at = WriteCp936Run(text, out); at < text.size();
       at += WriteCp936Run(text.substr(at), out)) {
    // What the run wrote must land in `bytes` before the direct appends below, or the output would
    // be out of order.
    out.Flush();
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      exact = false;
      bytes.push_back(text[at++]);
    } else {
      lacking(text.substr(at, length), bytes);
      at += length;
    }
  }
  out.Flush();
  return bytes;
}

// Into `text`, whose room is kept.
void Utf8FromCp936(std::string_view bytes, Converted& text) {
  text.data.clear();
  text.exact = true;
  // A pair of two bytes gives up to three of UTF-8: ten bytes, five pairs, reserve 15. U+FFFD for
  // a single byte can exceed that, and the string then grows.
  text.data.reserve(bytes.size() + bytes.size() / 2);
  BlockWriter out(text.data);
  for (std::size_t at = ReadCp936Run(bytes, out); at < bytes.size();
       at += ReadCp936Run(bytes.substr(at), out)) {
    out.Flush();
    if (const std::size_t read = ReadGb18030Form(bytes.substr(at), text.data)) {
      at += read;
    } else {
      text.data.append(kReplacement);
      text.exact = false;
      // Gives up one byte, not a pair, so that the next byte is still read as a possible lead or
      // ASCII.
      ++at;
    }
  }
  out.Flush();
}

void Utf8FromUtf8(std::string_view bytes, Converted& text) {
  text.data.clear();
  text.exact = true;
  text.data.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length == 0) {
      text.data.append(kReplacement);
      text.exact = false;
      ++at;
    } else {
      text.data.append(bytes.substr(at, length));
      at += length;
    }
  }
}

}  // namespace

Converted AddressToBytes(std::string_view text, Charset charset) {
  if (IsAscii(text)) return {std::string(text)};
  if (charset == Charset::Utf8) return {std::string(text), IsValidUtf8(text)};
  bool exact = true;
  // The lambda and the loop that calls it clear the same `exact`.
  std::string bytes = Cp936FromUtf8(text, exact, [&](std::string_view character, std::string& out) {
    if (AppendGb18030Form(CodePointOf(character, character.size()), out)) return;
    // Every scalar value has a form where the tables were made from a whole
    // GB18030; should one lack it, the character is kept as it came, and said.
    exact = false;
    out.append(character);
  });
  return {std::move(bytes), exact};
}

// Lossy, unlike AddressToBytes: a lacking character becomes one "?" whatever its length, so an
// emoji of four bytes shrinks to one. Bytes that are not UTF-8 still pass through, and `exact` is
// dropped.
std::string LinkToBytes(std::string_view text, Charset charset) {
  if (charset == Charset::Utf8 || IsAscii(text)) return std::string(text);
  bool exact = true;
  return Cp936FromUtf8(text, exact, [](std::string_view, std::string& out) { out.push_back('?'); });
}

// `bytes` must not view `text.data`, which is cleared before `bytes` is read.
void BytesToTextInto(std::string_view bytes, Charset charset, Converted& text) {
  if (IsAscii(bytes)) {
    text.data.assign(bytes);
    text.exact = true;
  } else if (charset == Charset::Utf8) {
    Utf8FromUtf8(bytes, text);
  } else {
    Utf8FromCp936(bytes, text);
  }
}

NameReading ReadingOf(std::string_view bytes) {
  if (IsAscii(bytes)) return {Charset::Utf8, Certainty::Alike};
  const bool utf8 = IsValidUtf8(bytes);
  Converted text;
  Utf8FromCp936(bytes, text);
  // Alike here means that neither charset reads all the bytes.
  if (!utf8) return {Charset::Cp936, text.exact ? Certainty::Only : Certainty::Alike};
  if (!text.exact) return {Charset::Utf8, Certainty::Only};
  // Both charsets read every byte, so only the weight of evidence is left to decide.
  switch (WeighUtf8(bytes)) {
    case Utf8Evidence::Against:
      return {Charset::Cp936, Certainty::Confident};
    case Utf8Evidence::None:
      return {Charset::Cp936, Certainty::Undecided};
    case Utf8Evidence::Weak:
      return {Charset::Utf8, Certainty::Undecided};
    case Utf8Evidence::Plain:
      break;
  }
  return {Charset::Utf8, Certainty::Confident};
}

// Returning Utf8 means `text.data` holds the bytes unchanged; PrintableAddress relies on it. Bytes
// that neither charset reads come back as Cp936 with U+FFFD in them.
Charset BytesToTextInto(std::string_view bytes, Converted& text) {
  const auto asTheyAre = [&] {
    text.data.assign(bytes);
    text.exact = true;
    return Charset::Utf8;
  };
  if (IsAscii(bytes)) return asTheyAre();
  const bool utf8 = IsValidUtf8(bytes);
  if (utf8 && LooksLikeUtf8(bytes)) return asTheyAre();
  Utf8FromCp936(bytes, text);
  // Code page 936 wins only where it reads every byte.
  if (utf8 && !text.exact) return asTheyAre();
  return Charset::Cp936;
}

// A given charset is obeyed and returned even where it misreads the bytes; only `text.exact`
// tells.
Charset BytesToTextInto(std::string_view bytes, const std::optional<Charset>& charset,
                        Converted& text) {
  if (!charset) return BytesToTextInto(bytes, text);
  BytesToTextInto(bytes, *charset, text);
  return *charset;
}

Converted BytesToText(std::string_view bytes, Charset charset) {
  Converted text;
  BytesToTextInto(bytes, charset, text);
  return text;
}

Converted BytesToText(std::string_view bytes) {
  Converted text;
  BytesToTextInto(bytes, text);
  return text;
}

}  // namespace linkcoder
