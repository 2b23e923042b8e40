// A file cut into chunks whose links are found side by side, each chunk on
// its own: where a file may be cut so that no link is open there, and the
// links of one chunk as a finder of the whole file finds them.
#pragma once

#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScanner.h>

#include <cstdint>
#include <string_view>

namespace linkcoder {

// The most bytes of a file that a link spans which is not too long: its own
// bytes, and in UTF-16 two a character.
inline constexpr std::size_t kWidestLink = 2 * kLongestLink;

// How many bytes past a chunk's end its finder may read to finish, join or
// judge its last link; a link that goes on further is too long.
inline constexpr std::size_t kChunkOverrun = 8192;

// The first offset at or after `from` in `text`, a file's bytes in `encoding`
// from its start or from a cut found before, where the file may be cut with no
// link open: after a byte that no link holds, where a link starts, or where no
// link has started for kWidestLink bytes (only one too long may be open
// there). npos when `text` ends before one is seen, which is always within
// kWidestLink and a few bytes of `from`. In UTF-16 both are even: whole units.
std::size_t FindLinkCut(std::string_view text, std::size_t from, TextEncoding encoding);

// FindLinkCut in the few KiB of `text` from `from` on, where `text` is any
// stretch of a file (in UTF-16 one that starts at a whole unit): only after a
// byte no link holds or where a link starts; npos when there is none there.
// A reader that knows the file's size finds its cuts in a few bytes so.
std::size_t FindLinkCutNear(std::string_view text, std::size_t from, TextEncoding encoding);

// Where the lines of a chunk end: how many LFs it holds, and how many of its
// bytes follow the last one (all of them when it holds none).
struct ChunkLines {
  std::uint64_t lineFeeds = 0;
  std::uint64_t afterLastLineFeed = 0;

  bool operator==(const ChunkLines&) const = default;
};

// The links that start in text[0, end) of a file in `encoding` cut at both
// ends by FindLinkCut, as a finder of the whole file finds them, in order:
// lines count from the chunk's first, and columns on that line from its
// first byte. `text` goes on past `end` with the file's next kChunkOverrun
// bytes, or with all of them when the file ends there (`fileEnds`). Returns
// the chunk's lines.
ChunkLines FindLinksInChunk(std::string_view text, std::size_t end, bool fileEnds,
                            TextEncoding encoding, const LinkFinder::Sink& sink);

// Where the next chunk starts in its file, kept as chunks are put in order:
// what places their links in the file.
class ChunkPlace {
 public:
  // The line and column in the file of a link at `line` and `column` of the
  // chunk, as FindLinksInChunk counts them.
  void Place(std::uint64_t& line, std::uint64_t& column) const;
  // Moves past a chunk of `lines`.
  void Pass(const ChunkLines& lines);

 private:
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 0;  // bytes of the line before the chunk
};

}  // namespace linkcoder
