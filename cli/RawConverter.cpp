#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Converter.h"
#include "DecodeFailure.h"
#include "FileReading.h"
#include "HeldBytes.h"
#include "LinkPayload.h"
#include "Messages.h"
#include "OrderedPool.h"
#include "StreamReading.h"

namespace linkcoder::cli {
namespace {

// A scheme asked for checks the link as the window's button does; one found
// from the link takes its prefix in any case.
PrefixCase PrefixCaseFor(const CliOptions& options) {
  return options.scheme != nullptr ? PrefixCase::Exact : PrefixCase::Any;
}

// The line end a saved file ends in, which is no part of the link in it.
std::size_t FinalLineEnd(std::string_view input) {
  if (input.ends_with("\r\n")) return 2;
  return input.ends_with('\n') ? 1 : 0;
}

// `scheme`: the link's, as the decoder took it (the one asked for, or the one
// the link starts with).
ExitStatus ReportDecode(LinkDecodeStatus status, const LinkScheme* scheme, FdWriter& errors) {
  if (status == LinkDecodeStatus::Decoded) return kSuccess;
  errors.Write(Format("linkcoder-cli: %s\n", DecodeFailure(status, scheme)));
  return kDecodeFailed;
}

// Standard input when it is a regular file with bytes from where it stands:
// its size is known, and its pieces are read side by side, each into a buffer
// of the thread that codes it. (Mapping the file instead costs the kernel as
// much as the copy into a buffer that stays in the cache, and one thread maps.)
class FileInput {
 public:
  static std::optional<FileInput> Of(int fd) {
    const std::optional<FileExtent> rest = RegularFileRest(fd);
    if (!rest) return std::nullopt;
    return FileInput(fd, rest->start, rest->size);
  }

  std::size_t Size() const { return size_; }

  // Reads `count` bytes from `at` into `into`; raises std::system_error when a
  // read fails, and std::runtime_error when the file is shorter than it was.
  void Read(std::size_t at, char* into, std::size_t count) const {
    while (count > 0) {
      const IoResult read = ReadAt(fd_, into, count, start_ + at);
      if (read.error) throw std::system_error(read.error, Tr("cannot read standard input"));
      if (read.count == 0) throw std::runtime_error(Tr("standard input shrank while it was read"));
      into += read.count;
      at += read.count;
      count -= read.count;
    }
  }

 private:
  FileInput(int fd, std::uint64_t start, std::size_t size) : fd_(fd), start_(start), size_(size) {}

  int fd_;
  std::uint64_t start_;
  std::size_t size_;
};

// A worker's room for a piece and what it is coded to, kept from one piece to
// the next so that it stays in the worker's cache.
struct PieceRoom {
  PieceRoom(std::size_t inputRoom, std::size_t outputRoom) : input(inputRoom), output(outputRoom) {}

  PageBuffer input;
  PageBuffer output;
  std::size_t made = 0;  // bytes of output
};

// Bytes of a file coded at a time by each worker (whole groups of three),
// and characters of a link decoded or checked at a time (whole groups of
// four): a piece and what it is coded to stay in a core's own cache.
constexpr std::size_t kEncodePiece = 3 << 15;
constexpr std::size_t kDecodePiece = std::size_t{1} << 17;
constexpr std::size_t kPieceRoom =
    std::max(TEncoder3to4::EncodedLength(kEncodePiece),
             TDecoder4to3::DecodedLength(kDecodePiece) + TDecoder4to3::kDecodeOverrun);

// Runs `work` on each of `count` pieces side by side, each worker in its own
// room, and `done` on each in order.
void InPieces(std::size_t count,
              const std::function<void(std::size_t index, PieceRoom& room)>& work,
              const std::function<void(std::size_t index, PieceRoom& room)>& done) {
  const std::size_t workers = std::max<std::size_t>(1, std::min(WorkerCount(), count));
  std::vector<PieceRoom> rooms;
  for (std::size_t worker = 0; worker < workers; ++worker)
    rooms.emplace_back(std::max(kEncodePiece, kDecodePiece), kPieceRoom);
  SideBySideInOrder(
      count, workers, [&](std::size_t index, std::size_t worker) { work(index, rooms[worker]); },
      [&](std::size_t index, std::size_t worker) { done(index, rooms[worker]); });
}

// The link of a file's bytes: the scheme's wrapper around them, coded piece
// by piece side by side. Nothing is written, not even the prefix, before the
// first piece is read.
ExitStatus EncodeFile(const LinkScheme& scheme, const FileInput& file, FdWriter& out) {
  const std::string_view head = scheme.wrapperHead;
  const std::string_view tail = scheme.wrapperTail;
  const std::size_t total = head.size() + file.Size() + tail.size();
  const std::size_t count = (total + kEncodePiece - 1) / kEncodePiece;
  const TEncoderMIME& encoder = MimeEncoder();
  // The wrapped bytes from `from`, `count` of them, into `into`.
  const auto wrapped = [&](std::size_t from, std::size_t size, char* into) {
    for (const auto& [part, start] :
         {std::pair{head, std::size_t{0}}, std::pair{std::string_view(), head.size()},
          std::pair{tail, head.size() + file.Size()}}) {
      const std::size_t partSize = part.data() == nullptr ? file.Size() : part.size();
      const std::size_t first = std::clamp(from, start, start + partSize);
      const std::size_t last = std::clamp(from + size, start, start + partSize);
      if (first == last) continue;
      char* const to = into + (first - from);
      if (part.data() == nullptr) {
        file.Read(first - start, to, last - first);
      } else {
        std::copy(part.begin() + static_cast<std::ptrdiff_t>(first - start),
                  part.begin() + static_cast<std::ptrdiff_t>(last - start), to);
      }
    }
  };
  bool started = false;
  InPieces(
      count,
      [&](std::size_t index, PieceRoom& room) {
        const std::size_t start = index * kEncodePiece;
        const std::size_t size = std::min(kEncodePiece, total - start);
        wrapped(start, size, room.input.Data());
        room.made = encoder.EncodeInto({room.input.Data(), size}, TEncoder::kWholeSource,
                                       room.output.Data());
      },
      [&](std::size_t, PieceRoom& room) {
        if (!started) out.WriteBytes(scheme.linkPrefix);
        started = true;
        out.WriteBytes({room.output.Data(), room.made});
      });
  if (!started) out.WriteBytes(scheme.linkPrefix);
  out.WriteBytes(scheme.linkTail);
  out.Flush();
  return kSuccess;
}

// The link in a file, its whole payload checked before the first byte is
// written: its middle on the workers, for the alphabet alone, and its two
// ends, where padding, a site tag and the wrapper are, by the payload's
// reading itself; then decoded piece by piece side by side.
ExitStatus DecodeFile(const CliOptions& options, const FileInput& file, FdWriter& out,
                      FdWriter& errors) {
  std::string head(std::min(file.Size(), kLinkHeadBytes), '\0');
  file.Read(0, head.data(), head.size());
  std::string last(std::min<std::size_t>(file.Size(), 2), '\0');
  file.Read(file.Size() - last.size(), last.data(), last.size());
  const std::size_t linkSize = file.Size() - FinalLineEnd(last);
  head.resize(std::min(head.size(), linkSize));
  const LinkScheme* scheme = options.scheme ? options.scheme : FindLinkScheme(head);
  if (scheme == nullptr) return ReportDecode(LinkDecodeStatus::WrongScheme, nullptr, errors);
  if (!StartsAsLinkOf(*scheme, head, PrefixCaseFor(options)))
    return ReportDecode(LinkDecodeStatus::WrongScheme, scheme, errors);
  const std::size_t payloadStart = std::min(linkSize, scheme->payloadStart - 1);
  const std::size_t payloadSize = linkSize - payloadStart;

  // The ends, a piece each, read here; the pieces between on the workers,
  // and read here only when they are not the alphabet alone.
  std::string unused;
  PayloadDecoder check(*scheme, false, PayloadDecoder::Work::Check, unused);
  const PageBuffer text(kDecodePiece);
  const auto feed = [&](std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to; at += kDecodePiece) {
      const std::size_t size = std::min(kDecodePiece, to - at);
      file.Read(payloadStart + at, text.Data(), size);
      check.Feed({text.Data(), size});
    }
  };
  const bool middle = payloadSize >= 3 * kDecodePiece;
  const std::size_t middleEnd = middle ? (payloadSize - kDecodePiece) / 4 * 4 : 0;
  feed(0, middle ? kDecodePiece : payloadSize);
  if (middle) {
    // Whether each piece between the ends is the alphabet alone.
    const std::size_t count = (middleEnd - kDecodePiece + kDecodePiece - 1) / kDecodePiece;
    std::vector<char> alphabetOnly(count);
    InPieces(
        count,
        [&](std::size_t index, PieceRoom& room) {
          const std::size_t start = (index + 1) * kDecodePiece;
          const std::size_t size = std::min(kDecodePiece, middleEnd - start);
          file.Read(payloadStart + start, room.input.Data(), size);
          alphabetOnly[index] = IsAlphabetOnly({room.input.Data(), size}, room.output.Data());
        },
        [](std::size_t, PieceRoom&) {});
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t start = (index + 1) * kDecodePiece;
      const std::size_t size = std::min(kDecodePiece, middleEnd - start);
      if (!alphabetOnly[index] || !check.TakeAlphabet(size)) feed(start, start + size);
    }
    feed(middleEnd, payloadSize);
  }
  const PayloadDecoder::End end = check.Finish();
  if (end.status != LinkDecodeStatus::Decoded) return ReportDecode(end.status, scheme, errors);

  const AddressRun run = AddressOf(*scheme, end);
  std::size_t decoded = 0;  // bytes before those of the piece at hand
  const TDecoderMIME& decoder = MimeDecoder();
  InPieces((end.textLength + kDecodePiece - 1) / kDecodePiece,
           [&](std::size_t index, PieceRoom& room) {
             const std::size_t start = index * kDecodePiece;
             const std::size_t size = std::min(kDecodePiece, end.textLength - start);
             file.Read(payloadStart + start, room.input.Data(), size);
             room.made = decoder.DecodeInto({room.input.Data(), size}, room.output.Data());
           },
           [&](std::size_t, PieceRoom& room) {
             // The part of the piece within the address.
             const std::size_t from = std::clamp(run.start, decoded, decoded + room.made) - decoded;
             const std::size_t to =
                 std::clamp(run.start + run.size, decoded, decoded + room.made) - decoded;
             out.WriteBytes({room.output.Data() + from, to - from});
             decoded += room.made;
           });
  out.Flush();
  return kSuccess;
}

// Read pieces of this size from a pipe: a piece is decoded while it is still
// in the cache.
constexpr std::size_t kReadPiece = std::size_t{1} << 18;

// Encodes what comes through a pipe piece by piece.
ExitStatus EncodeStreamed(const LinkScheme& scheme, int in, FdWriter& out) {
  // Made at the first piece, so that an input that cannot be read at all
  // writes nothing, not even the prefix.
  std::optional<LinkEncoder> encoder;
  const auto start = [&] {
    if (!encoder)
      encoder.emplace(scheme, [&out](std::string_view piece) { out.WriteBytes(piece); });
  };
  ReadPieces(in, kEncodePiece, [&](std::string_view piece) {
    start();
    encoder->Feed(piece);
  });
  start();
  encoder->Finish();
  out.Flush();
  return kSuccess;
}

// A pipe's end is known only when it comes: the link is decoded as it is
// read, the decoded bytes held, and written only once the whole link is
// known to decode.
ExitStatus DecodeStreamed(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  // A bigger pipe lets the writer run ahead; where it cannot grow, it works as it is.
  WidenPipe(in, kReadPiece * 4);
  HeldBytes held;
  LinkDecoder decoder(options.scheme, PrefixCaseFor(options),
                      [&held](std::string_view bytes) { held.Append(bytes); });
  // The last two bytes wait, in case they are the input's final line end.
  std::string last;
  // The link's first bytes, to name its scheme when it fails: the first
  // piece, which is whole unless it is the whole input.
  std::string head;
  ReadPieces(in, kReadPiece, [&](std::string_view piece) {
    if (head.empty()) head = piece.substr(0, kLinkHeadBytes);
    if (piece.size() >= 2) {
      decoder.Feed(last);
      decoder.Feed(piece.substr(0, piece.size() - 2));
      last.assign(piece.substr(piece.size() - 2));
    } else {
      last.append(piece);
      if (last.size() > 2) {
        decoder.Feed(std::string_view(last).substr(0, 1));
        last.erase(0, 1);
      }
    }
  });
  decoder.Feed(std::string_view(last).substr(0, last.size() - FinalLineEnd(last)));
  const LinkDecoder::Outcome outcome = decoder.Finish();
  if (outcome.result.status == LinkDecodeStatus::Decoded) {
    held.WriteTo(out, outcome.addressStart, outcome.addressSize);
    out.Flush();
  }
  return ReportDecode(outcome.result.status, options.scheme ? options.scheme : FindLinkScheme(head),
                      errors);
}

}  // namespace

ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  const std::optional<FileInput> file = FileInput::Of(in);
  if (options.command == Command::Encode) {
    return file ? EncodeFile(*options.scheme, *file, out)
                : EncodeStreamed(*options.scheme, in, out);
  }
  return file ? DecodeFile(options, *file, out, errors) : DecodeStreamed(options, in, out, errors);
}

}  // namespace linkcoder::cli
