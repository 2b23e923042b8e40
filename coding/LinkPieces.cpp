#include <linkcoder/ByteRuns.h>
#include <linkcoder/LinkPieces.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Coder3to4Simd.h"
#include "LinkPayload.h"
#include "WrappedAddress.h"

namespace linkcoder {

void OneByOne::RunUnordered(std::size_t count, const Work& work) {
  for (std::size_t piece = 0; piece < count; ++piece) work(piece, 0);
}

void OneByOne::RunInOrder(std::size_t count, const Work& work, const Hand& hand) {
  for (std::size_t piece = 0; piece < count; ++piece) {
    work(piece, 0);
    hand(piece);
  }
}

namespace {

// Room that starts a page: the system copies a file's bytes into it several
// times faster.
class Room {
 public:
  explicit Room(std::size_t size) : data_(static_cast<char*>(::operator new[](size, kPage))) {}
  ~Room() {
    if (data_ != nullptr) ::operator delete[](data_, kPage);
  }
  Room(Room&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;
  Room& operator=(Room&&) = delete;

  char* Data() const { return data_; }

 private:
  static constexpr std::align_val_t kPage{4096};
  char* data_;
};

// A room of `size` bytes for each of `count` lanes or places in the window.
// What is never written costs no memory.
std::vector<Room> Rooms(std::size_t count, std::size_t size) {
  std::vector<Room> rooms;
  rooms.reserve(count);
  for (std::size_t room = 0; room < count; ++room) rooms.emplace_back(size);
  return rooms;
}

// The length of the pieces of `total` bytes, a multiple of `unit`: a part of
// it (however many lanes there are, so that a lane's pieces cost it the same
// work to begin and to hand on), within `sizes`.
std::size_t PieceLength(std::uint64_t total, PieceSizes sizes, std::size_t unit) {
  constexpr std::uint64_t kParts = 512;
  const std::uint64_t length =
      std::clamp<std::uint64_t>(total / kParts, sizes.least, std::max(sizes.least, sizes.most));
  return std::max(unit, static_cast<std::size_t>(length) / unit * unit);
}

std::size_t PieceCount(std::uint64_t total, std::size_t piece) {
  return static_cast<std::size_t>((total + piece - 1) / piece);
}

// The part of `bytes`, which stand from `at` on, that lies within [from, to).
std::string_view Within(std::string_view bytes, std::uint64_t at, std::uint64_t from,
                        std::uint64_t to) {
  const std::uint64_t end = at + bytes.size();
  const auto first = static_cast<std::size_t>(std::clamp(from, at, end) - at);
  const auto last = static_cast<std::size_t>(std::clamp(to, at, end) - at);
  return bytes.substr(first, last - first);
}

// The payload's text: all of the link after the scheme's payload start.
struct PayloadText {
  const PieceSource& source;
  std::uint64_t start;
  std::uint64_t size;

  void Read(std::uint64_t at, char* into, std::size_t count) const {
    source.read(start + at, into, count);
  }
};

// The characters read at a time where the payload's own reading checks them.
constexpr std::size_t kFedAtATime = std::size_t{64} << 10;

// The whole payload read for its checks: its two ends, where padding, a site
// tag and the wrapper are, by the payload's reading itself; the pieces
// between side by side, for the alphabet alone (told by the decoder's vector
// loop, faster than a class of bytes is matched), and by the payload's
// reading only where they are not the alphabet alone. Nothing waits for an
// order but the reading of what is not.
PayloadDecoder::End CheckPayload(const LinkScheme& scheme, const PayloadText& text,
                                 std::size_t piece, PieceRunner& runner) {
  std::string unused;
  PayloadDecoder check(scheme, false, PayloadDecoder::Work::Check, unused);
  const Room fed(kFedAtATime);
  const auto feed = [&](std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t at = from; at < to; at += kFedAtATime) {
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kFedAtATime, to - at));
      text.Read(at, fed.Data(), size);
      check.Feed({fed.Data(), size});
    }
  };
  // Each end this long: a whole number of groups, and at least the
  // characters of the wrapper's bytes, which TakeAlphabet needs on each side.
  const std::size_t endLength = std::clamp(piece, 4 * kLongestWrapper, kFedAtATime);
  if (text.size < 2 * endLength + piece) {
    feed(0, text.size);
    return check.Finish();
  }
  const std::uint64_t middleEnd = (text.size - endLength) / 4 * 4;
  const std::size_t count = PieceCount(middleEnd - endLength, piece);
  const auto pieceAt = [&](std::size_t index) {
    const std::uint64_t start = endLength + std::uint64_t{index} * piece;
    return std::pair{start,
                     static_cast<std::size_t>(std::min<std::uint64_t>(piece, middleEnd - start))};
  };
  std::vector<char> alphabetOnly(count);
  {
    const std::vector<Room> inputs = Rooms(runner.Lanes(), piece);
    const std::vector<Room> scratch =
        Rooms(runner.Lanes(), TDecoder4to3::DecodedLength(piece) + TDecoder4to3::kDecodeOverrun);
    runner.RunUnordered(count, [&](std::size_t index, std::size_t lane) {
      const auto [start, size] = pieceAt(index);
      text.Read(start, inputs[lane].Data(), size);
      alphabetOnly[index] = IsAlphabetOnly({inputs[lane].Data(), size}, scratch[lane].Data());
    });
  }
  // A piece is only counted where at least 4 * kLongestWrapper characters of
  // text follow it, in which the check sees the wrapper's last bytes: a long
  // site tag can end the text in the middle, or leave the last end none.
  std::uint64_t textEnd = middleEnd;
  const auto other = std::find(alphabetOnly.begin(), alphabetOnly.end(), false);
  if (other != alphabetOnly.end()) {
    textEnd = pieceAt(static_cast<std::size_t>(other - alphabetOnly.begin())).first;
  } else {
    std::string last(static_cast<std::size_t>(text.size - middleEnd), '\0');
    text.Read(middleEnd, last.data(), last.size());
    textEnd += RunEnd<kBase64TextBytes>(last, 0);
  }
  feed(0, endLength);
  for (std::size_t index = 0; index < count; ++index) {
    const auto [start, size] = pieceAt(index);
    const bool counted = alphabetOnly[index] && start + size + 4 * kLongestWrapper <= textEnd &&
                         check.TakeAlphabet(size);
    if (!counted) feed(start, start + size);
  }
  feed(middleEnd, text.size);
  return check.Finish();
}

// Decodes one piece of a checked payload's text into `out` (room for
// DecodedLength(text.size()) + kDecodeOverrun bytes); false when the text is
// no longer what the check found, characters of the alphabet and "=".
bool DecodeStillText(std::string_view text, char* out, std::size_t& made) {
  const std::size_t fast = DecodeAlphabetGroupsSimd(text.data(), text.size(), out);
  const std::size_t fastBytes = TDecoder4to3::DecodedLength(fast);
  made = fastBytes + MimeDecoder().DecodeInto(text.substr(fast), out + fastBytes);
  return RunEnd<kBase64TextBytes>(text, fast) == text.size();
}

// Whether a piece's decoded bytes, which stand from `at` on among the
// `total` the checked link decoded to, are the scheme's wrapper where it had
// it, and none past its end.
bool KeepsWrapper(const LinkScheme& scheme, std::string_view bytes, std::uint64_t at,
                  std::uint64_t total) {
  const std::string_view head = scheme.wrapperHead;
  const std::string_view tail = scheme.wrapperTail;
  const std::uint64_t tailStart = total - tail.size();
  if (at + bytes.size() > total) return false;
  const std::string_view inHead = Within(bytes, at, 0, head.size());
  const std::string_view inTail = Within(bytes, at, tailStart, total);
  return inHead == head.substr(std::min<std::uint64_t>(at, head.size()), inHead.size()) &&
         inTail == tail.substr(std::max(at, tailStart) - tailStart, inTail.size());
}

// Raised by the handing on of a piece that no longer decodes as it was checked.
struct LinkChanged {};

}  // namespace

void EncodeLinkInPieces(const LinkScheme& scheme, const PieceSource& source, PieceRunner& runner,
                        const PieceSink& sink, PieceSizes sizes) {
  const WrappedAddress wrapped(scheme, source.size);
  const std::size_t piece = PieceLength(wrapped.Size(), sizes, 3);
  const std::size_t count = PieceCount(wrapped.Size(), piece);
  const std::size_t window = runner.Window();
  const std::vector<Room> inputs = Rooms(runner.Lanes(), piece);
  const std::vector<Room> outputs =
      Rooms(std::min(window, count), TEncoder3to4::EncodedLength(piece));
  std::vector<std::size_t> made(outputs.size());
  bool started = false;
  const auto start = [&] {
    if (!started) sink(scheme.linkPrefix);
    started = true;
  };
  runner.RunInOrder(
      count,
      [&](std::size_t index, std::size_t lane) {
        const std::uint64_t from = std::uint64_t{index} * piece;
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece, wrapped.Size() - from));
        wrapped.Copy(from, size, inputs[lane].Data(), source.read);
        made[index % window] = MimeEncoder().EncodeInto(
            {inputs[lane].Data(), size}, TEncoder::kWholeSource, outputs[index % window].Data());
      },
      [&](std::size_t index) {
        start();
        sink({outputs[index % window].Data(), made[index % window]});
      });
  start();
  sink(scheme.linkTail);
}

PiecesDecoded DecodeLinkInPieces(const LinkScheme* scheme, PrefixCase prefixCase,
                                 const PieceSource& source, PieceRunner& runner,
                                 const PieceSink& sink, PieceSizes sizes) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(source.size, kLinkHeadBytes)),
                   '\0');
  source.read(0, head.data(), head.size());
  if (scheme == nullptr) scheme = FindLinkScheme(head);
  if (scheme == nullptr) return {LinkDecodeStatus::WrongScheme, nullptr, false};
  if (!StartsAsLinkOf(*scheme, head, prefixCase)) {
    return {LinkDecodeStatus::WrongScheme, scheme, false, WrongStartOf(*scheme, head)};
  }
  const std::uint64_t payloadStart = std::min<std::uint64_t>(source.size, scheme->payloadStart);
  const PayloadText text{source, payloadStart, source.size - payloadStart};
  const std::size_t piece = PieceLength(text.size, sizes, 4);
  const PayloadDecoder::End end = CheckPayload(*scheme, text, piece, runner);
  if (end.status != LinkDecodeStatus::Decoded) {
    return {end.status, scheme, false, PlacedFailure(*scheme, end, head)};
  }

  const AddressRun run = AddressOf(*scheme, end);
  const std::size_t count = PieceCount(end.textLength, piece);
  const std::size_t window = runner.Window();
  const std::vector<Room> inputs = Rooms(runner.Lanes(), piece);
  const std::vector<Room> outputs = Rooms(
      std::min(window, count), TDecoder4to3::DecodedLength(piece) + TDecoder4to3::kDecodeOverrun);
  std::vector<std::size_t> made(outputs.size());
  std::vector<char> stillText(outputs.size());
  std::uint64_t decoded = 0;  // bytes before those of the piece handed on next
  try {
    runner.RunInOrder(
        count,
        [&](std::size_t index, std::size_t lane) {
          const std::uint64_t start = std::uint64_t{index} * piece;
          const auto size =
              static_cast<std::size_t>(std::min<std::uint64_t>(piece, end.textLength - start));
          text.Read(start, inputs[lane].Data(), size);
          const std::size_t slot = index % window;
          stillText[slot] =
              DecodeStillText({inputs[lane].Data(), size}, outputs[slot].Data(), made[slot]);
        },
        [&](std::size_t index) {
          const std::size_t slot = index % window;
          const std::string_view bytes(outputs[slot].Data(), made[slot]);
          if (!stillText[slot] || !KeepsWrapper(*scheme, bytes, decoded, end.decoded)) {
            throw LinkChanged{};
          }
          const std::string_view address = Within(bytes, decoded, run.start, run.start + run.size);
          if (!address.empty()) sink(address);
          decoded += bytes.size();
        });
  } catch (const LinkChanged&) {
    return {LinkDecodeStatus::BadPayload, scheme, true};
  }
  if (decoded != end.decoded) return {LinkDecodeStatus::BadPayload, scheme, true};
  return {LinkDecodeStatus::Decoded, scheme, false};
}

}  // namespace linkcoder
