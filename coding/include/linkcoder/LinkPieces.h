// Link coding for an address or a link whose bytes can be read at any offset,
// as a file's can, so that its pieces are coded side by side. The library
// cuts the work into pieces and hands them to a PieceRunner of the caller's,
// which runs them on its own threads, or on this one: the library starts no
// thread itself.
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/LinkStreams.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace linkcoder {

// Runs the pieces of a job.
class PieceRunner {
 public:
  // The work on one piece. `lane` is below Lanes(), and no two pieces under
  // way at once share one, so that each lane keeps room of its own.
  using Work = std::function<void(std::size_t piece, std::size_t lane)>;
  // Hands one piece's result on.
  using Hand = std::function<void(std::size_t piece)>;

  // How many pieces may be worked on at once.
  virtual std::size_t Lanes() const = 0;
  // How many pieces may be done before the oldest of them is handed on.
  virtual std::size_t Window() const = 0;

  // work(piece, lane) for each piece below `count`, in any order. A failure
  // starts no further piece and is raised once the pieces under way are done.
  virtual void RunUnordered(std::size_t count, const Work& work) = 0;

  // RunUnordered, and hand(piece) for each piece after its work, in the
  // order of the pieces, one at a time. A piece's work starts only once the
  // piece Window() before it is handed on, so that room kept for each
  // `piece % Window()` is free for it. After a failure nothing more is handed.
  virtual void RunInOrder(std::size_t count, const Work& work, const Hand& hand) = 0;

 protected:
  ~PieceRunner() = default;
};

// Runs each piece on the caller's thread, one after the other.
class OneByOne final : public PieceRunner {
 public:
  std::size_t Lanes() const override { return 1; }
  std::size_t Window() const override { return 1; }
  void RunUnordered(std::size_t count, const Work& work) override;
  void RunInOrder(std::size_t count, const Work& work, const Hand& hand) override;
};

// Bytes read at offsets.
struct PieceSource {
  std::uint64_t size;
  // Reads `count` bytes from `offset` on into `into`, raising whatever says
  // why it cannot (the caller of the coding sees it). Called by the runner's
  // lanes, several at once.
  std::function<void(std::uint64_t offset, char* into, std::size_t count)> read;
};

// The sizes of the pieces, in bytes read: they grow with the input, from
// the least, so that a small one still gives each lane many pieces, to the
// most, so that a big one is not cut finer than handing its pieces on costs.
// A piece and what it is coded to stay in a core's own cache.
struct PieceSizes {
  std::size_t least = std::size_t{96} << 10;
  std::size_t most = std::size_t{256} << 10;
};

// EncodeLink of the address that `source` reads, the link handed to `sink` in
// pieces, in order. Nothing is handed on, not even the prefix, before the
// first piece is read.
void EncodeLinkInPieces(const LinkScheme& scheme, const PieceSource& source, PieceRunner& runner,
                        const PieceSink& sink, PieceSizes sizes = {});

struct PiecesDecoded {
  LinkDecodeStatus status;
  const LinkScheme* scheme;  // the link's, when known
  // BadPayload found while the address was handed on: the link changed after
  // it was checked, and what was handed on is not its address.
  bool changedWhileRead;
  FailureDetail detail = {};  // what the check found where, when it failed
};

// DecodeLink of the link that `source` reads, its address handed to `sink` in
// pieces, in order; `scheme` nullptr: the one the link starts with, as
// FindLinkScheme finds it. The whole link is checked before the first piece
// is handed on, so when it fails the sink is never called; each piece is
// checked again as it is decoded.
PiecesDecoded DecodeLinkInPieces(const LinkScheme* scheme, PrefixCase prefixCase,
                                 const PieceSource& source, PieceRunner& runner,
                                 const PieceSink& sink, PieceSizes sizes = {});

}  // namespace linkcoder
