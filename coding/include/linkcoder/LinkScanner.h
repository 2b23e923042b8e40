// Finds the links in the bytes of a file, whatever its encoding.
#pragma once

#include <linkcoder/LinkFinder.h>

#include <string>
#include <string_view>

namespace linkcoder {

// The links of a file in an encoding that writes ASCII as itself (UTF-8, GBK,
// Latin-1) as LinkFinder finds them, and of one in UTF-16 (saved as
// "Unicode"), either byte order, each 16-bit unit read as one character: a
// file is UTF-16 when it starts with a byte-order mark, or when its first
// 4 KiB hold a zero in every other byte. Lines and columns count the file's
// own bytes either way.
class LinkScanner {
 public:
  explicit LinkScanner(LinkFinder::Sink sink);

  // The next piece of the file; each link found in it so far goes to the sink.
  void Feed(std::string_view bytes);
  // Ends the file and hands on the link it may end with.
  void Finish();

 private:
  enum class Encoding { Undecided, Bytes, Utf16LittleEndian, Utf16BigEndian };

  // Decides the encoding from head_ once it is long enough, or `final`.
  void Decide(bool final);
  void FeedDecided(std::string_view bytes);

  LinkFinder::Sink sink_;
  LinkFinder finder_;
  Encoding encoding_ = Encoding::Undecided;
  std::string head_;   // the file's first bytes, until the encoding is known
  std::string units_;  // UTF-16 as one byte a unit: ASCII itself, else no link's
  std::string odd_;    // a unit's first byte, when a piece ends within a unit
};

}  // namespace linkcoder
