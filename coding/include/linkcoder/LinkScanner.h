// Finds the links in the bytes of a file, whatever its encoding.
#pragma once

#include <linkcoder/LinkFinder.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

// How a file writes its characters, as far as links go: ASCII as itself
// (UTF-8, GBK, Latin-1), or UTF-16 (saved as "Unicode") of either byte order.
enum class TextEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// How many of a file's first bytes decide its encoding.
inline constexpr std::size_t kEncodingHead = 4096;

// The encoding of a file that starts with `head`: UTF-16 when it starts with
// a byte-order mark, or when its first kEncodingHead bytes hold at least 8
// zero bytes, all at one parity (the high halves of its ASCII characters,
// however much Chinese is between them), and read as UTF-16 with no unpaired
// surrogate. None while `head` is shorter and more of the file is to come
// (`whole` false).
std::optional<TextEncoding> DecideTextEncoding(std::string_view head, bool whole);

// The text a finder reads (CharacterReading::Units) for whole UTF-16 units:
// one byte a unit, ASCII as itself and every other unit as the byte of its
// class (kOtherUnit and the others, LinkFinder.h), each unit on its own, so
// that the text is the same however it is cut; appended to `units`. A file
// that ends within a unit ends with kOtherUnit.
void AppendUnits(std::string_view bytes, TextEncoding encoding, std::string& units);

// The column in the file's bytes of the character at `column` of the text
// the finder read, both from 1.
constexpr std::uint64_t ColumnInFile(std::uint64_t column, TextEncoding encoding) {
  return encoding == TextEncoding::Bytes ? column : 2 * (column - 1) + 1;
}

// The links of a file in any of these encodings as LinkFinder finds them,
// each UTF-16 unit read as one character. Lines and columns count the file's
// own bytes either way.
class LinkScanner {
 public:
  // `encoding`: the file's, when it is known; else its first bytes decide.
  explicit LinkScanner(LinkFinder::Sink sink, std::optional<TextEncoding> encoding = {});

  // The next piece of the file; each link found in it so far goes to the sink.
  void Feed(std::string_view bytes);
  // Ends the file and hands on the link it may end with.
  void Finish();

  // The file's encoding, once the first bytes decided it.
  std::optional<TextEncoding> Encoding() const { return encoding_; }

 private:
  // Decides the encoding from head_ once it is long enough, or `final`.
  void Decide(bool final);
  void FeedDecided(std::string_view bytes);

  LinkFinder::Sink sink_;
  std::optional<LinkFinder> finder_;  // once the encoding says how it reads
  std::optional<TextEncoding> encoding_;
  std::string head_;   // the file's first bytes, until the encoding is known
  std::string units_;  // UTF-16 as AppendUnits writes it
  std::string odd_;    // a unit's first byte, when a piece ends within a unit
};

}  // namespace linkcoder
