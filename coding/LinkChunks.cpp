#include <linkcoder/ByteRuns.h>
#include <linkcoder/LinkChunks.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>

namespace linkcoder {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Every byte that a link, from the first byte of its scheme's name to the
// last it is judged by, may hold, and more: letters, digits, the Base64
// text, escapes, "\/", "&amp;" and the like, line breaks. A byte outside
// these ends every link, and lies in no name or separator of one.
constexpr ByteClass kLinkSpanBytes =
    MakeByteClass({{'#', '&'}, {'+', ';'}, {'=', '_'}, {'a', 'z'}}, "\n\r");

// Characters a cut is looked for in first, before all of the text.
constexpr std::size_t kNearby = 4096;

// Bytes after a cut that show it is one: a scheme's name and separator.
constexpr std::size_t kCutLookahead = 32;

// Where the next ":" or "%" in text[at, stop) is, where a separator starts;
// `stop` when there is none.
std::size_t NextSeparatorStart(std::string_view text, std::size_t at, std::size_t stop) {
  for (; at < stop; ++at) {
    if (text[at] == ':' || text[at] == '%') return at;
  }
  return stop;
}

// Whether the letter at `at` may end an escape ("%2F"): then the name it
// starts may be the end of the separator of the link before ("%2F" and
// "lashget://"), which starts no link.
bool MayEndAnEscape(std::string_view text, std::size_t at) {
  return at >= 2 && text[at - 2] == '%' && std::isxdigit(static_cast<unsigned char>(text[at - 1]));
}

// The first link start in text[from, before): the first byte of a scheme's
// name that a separator follows; kNone when there is none.
std::size_t FirstLinkStart(std::string_view text, std::size_t from, std::size_t before) {
  // The separator of a link that starts before `before` starts within the
  // longest name after it.
  const std::size_t stop = std::min(text.size(), before + kCutLookahead);
  for (std::size_t at = NextSeparatorStart(text, from, stop); at < stop;
       at = NextSeparatorStart(text, at + 1, stop)) {
    const std::size_t start = LinkStartBeforeSeparator(text, at);
    if (start == kNone || start < from || MayEndAnEscape(text, start)) continue;
    return start < before ? start : kNone;
  }
  return kNone;
}

// The last link start in text[from, before); kNone when there is none.
std::size_t LastLinkStart(std::string_view text, std::size_t from, std::size_t before) {
  for (std::size_t at = std::min(text.size(), before + kCutLookahead); at > from;) {
    --at;
    if (text[at] != ':' && text[at] != '%') continue;
    const std::size_t start = LinkStartBeforeSeparator(text, at);
    if (start != kNone && start >= from && start < before) return start;
  }
  return kNone;
}

// The first cut in text[from, before) after a byte no link holds or where a
// link starts; kNone when there is none.
std::size_t CutAtByteOrStart(std::string_view text, std::size_t from, std::size_t before) {
  const std::size_t byteNoLinkHolds = RunEnd<kLinkSpanBytes>(text.substr(0, before), from - 1);
  const std::size_t afterIt = byteNoLinkHolds < before ? byteNoLinkHolds + 1 : kNone;
  const std::size_t linkStart = FirstLinkStart(text, from, std::min(afterIt, before));
  return linkStart != kNone ? linkStart : afterIt;
}

// FindLinkCut in the text a finder reads. `startIsCut`: text[0] is a cut, so
// that no link but one too long is open there.
std::size_t FindCut(std::string_view text, std::size_t from, bool startIsCut) {
  if (from == 0) return 0;
  if (from > text.size()) return kNone;
  // Near `from` first: a page's text has a cut within a few bytes.
  const std::size_t nearby = CutAtByteOrStart(text, from, std::min(text.size(), from + kNearby));
  if (nearby != kNone || !startIsCut) return nearby;
  // None is open where no link started for kWidestLink characters, but one
  // too long, which holds no other.
  const std::size_t last = LastLinkStart(text, from - std::min(from, kWidestLink), from);
  std::size_t cut = last == kNone ? from : std::max(from, last + kWidestLink + 1);
  if (cut + kCutLookahead > text.size()) cut = kNone;
  const std::size_t before = CutAtByteOrStart(text, from, std::min(text.size(), cut));
  return before != kNone ? before : cut;
}

std::string Units(std::string_view bytes, TextEncoding encoding) {
  std::string units;
  units.reserve(bytes.size() / 2);
  AppendUnits(bytes, encoding, units);
  return units;
}

ChunkLines LinesOf(std::string_view text, TextEncoding encoding) {
  ChunkLines lines;
  lines.lineFeeds = CountOf(text, '\n');
  const std::size_t last = lines.lineFeeds > 0 ? LastOf(text, '\n') : kNone;
  const std::size_t after = last == kNone ? text.size() : text.size() - last - 1;
  lines.afterLastLineFeed = encoding == TextEncoding::Bytes ? after : 2 * after;
  return lines;
}

}  // namespace

std::size_t FindLinkCutNear(std::string_view text, std::size_t from, TextEncoding encoding) {
  if (encoding == TextEncoding::Bytes || from > text.size()) return FindCut(text, from, false);
  const std::size_t unit = from / 2 + from % 2;
  const std::size_t windowStart = unit - std::min(unit, kCutLookahead);
  const std::string window = Units(text.substr(2 * windowStart, 2 * kNearby), encoding);
  const std::size_t cut = FindCut(window, unit - windowStart, false);
  return cut == kNone ? kNone : 2 * (windowStart + cut);
}

std::size_t FindLinkCut(std::string_view text, std::size_t from, TextEncoding encoding) {
  if (encoding == TextEncoding::Bytes) return FindCut(text, from, true);
  // Near `from` first, without reading all of the text as units.
  if (const std::size_t near = FindLinkCutNear(text, from, encoding); near != kNone) return near;
  const std::size_t cut = FindCut(Units(text, encoding), from / 2 + from % 2, true);
  return cut == kNone ? kNone : 2 * cut;
}

ChunkLines FindLinksInChunk(std::string_view text, std::size_t end, bool fileEnds,
                            TextEncoding encoding, const LinkFinder::Sink& sink) {
  const bool bytes = encoding == TextEncoding::Bytes;
  std::string units;
  const auto finderText = [&](std::string_view piece) -> std::string_view {
    if (bytes) return piece;
    units.clear();
    AppendUnits(piece, encoding, units);
    return units;
  };
  const std::uint64_t finderEnd = bytes ? end : end / 2;
  const LinkFinder* self = nullptr;
  LinkFinder finder(
      [&](const FoundLink& link) {
        if (self->Decided() >= finderEnd) return;  // the next chunk's
        if (bytes) return sink(link);
        FoundLink inFile = link;
        inFile.column = ColumnInFile(link.column, encoding);
        sink(inFile);
      },
      bytes ? CharacterReading::Bytes : CharacterReading::Units);
  self = &finder;
  const std::string_view range = finderText(text.substr(0, end));
  const ChunkLines lines = LinesOf(range, encoding);
  finder.Feed(range);
  // The file's next bytes, a few more each time, until every link that
  // starts in the chunk is handed on.
  std::size_t at = end;
  for (std::size_t piece = 64; finder.Decided() < finderEnd && at < text.size(); piece *= 2) {
    const std::string_view next = text.substr(at, piece);
    at += next.size();
    finder.Feed(finderText(next));
  }
  if (finder.Decided() < finderEnd) {
    if (!fileEnds && !finder.InTooLongLink()) {
      throw std::logic_error("a link of a chunk goes on past the bytes read after it");
    }
    if (!bytes && text.size() % 2 != 0) finder.Feed({&kOtherUnit, 1});
    finder.Finish();
  }
  return lines;
}

void ChunkPlace::Place(std::uint64_t& line, std::uint64_t& column) const {
  if (line == 1) column += column_;
  line += line_ - 1;
}

void ChunkPlace::Pass(const ChunkLines& lines) {
  line_ += lines.lineFeeds;
  column_ = lines.lineFeeds > 0 ? lines.afterLastLineFeed : column_ + lines.afterLastLineFeed;
}

}  // namespace linkcoder
