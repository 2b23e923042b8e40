#include "RawConverter.h"

#include <linkcoder/link_schemes.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "DecodeFailure.h"
#include "FileReading.h"
#include "HeldBytes.h"
#include "Messages.h"
#include "StreamReading.h"
#include "WorkerPool.h"

namespace linkcoder::cli {
namespace {

// A scheme asked for, or --exact, takes the link's prefix as the scheme writes
// it; one found from the link takes it in any case.
PrefixCase PrefixCaseFor(const CliOptions& options) {
  return options.scheme != nullptr || options.exact ? PrefixCase::Exact : PrefixCase::Any;
}

// The line end a saved file ends in, which is no part of the link in it.
std::size_t FinalLineEnd(std::string_view input) {
  if (input.ends_with("\r\n")) return 2;
  return input.ends_with('\n') ? 1 : 0;
}

// `scheme`: the link's, as the decoder took it (the one asked for, or the one
// the link starts with).
ExitStatus ReportDecode(LinkDecodeStatus status, const LinkScheme* scheme,
                        const FailureDetail& detail, FdWriter& errors) {
  if (status == LinkDecodeStatus::Decoded) return kSuccess;
  errors.Write("linkcoder-cli: " + DecodeFailure(status, scheme, detail) + "\n");
  return kDecodeFailed;
}

// Reads `count` bytes at `at` of the file that `fd` reads, from `start` on.
void ReadWhole(int fd, std::uint64_t start, std::uint64_t at, char* into, std::size_t count) {
  while (count > 0) {
    const IoResult read = ReadAt(fd, into, count, start + at);
    if (read.error) throw std::system_error(read.error, Tr("cannot read standard input"));
    if (read.count == 0) throw std::runtime_error(Tr("standard input shrank while it was read"));
    into += read.count;
    at += read.count;
    count -= read.count;
  }
}

// Standard input when it is a regular file with bytes from where it stands:
// its size is known, and its pieces are read side by side, each by the lane
// that codes it, into room that stays in that core's cache. (Mapping the file
// instead costs the system as much as the copy, and one thread maps.)
std::optional<PieceSource> FileSource(int fd) {
  const std::optional<FileExtent> rest = RegularFileRest(fd);
  if (!rest) return std::nullopt;
  return PieceSource{rest->size,
                     [fd, start = rest->start](std::uint64_t at, char* into, std::size_t count) {
                       ReadWhole(fd, start, at, into, count);
                     }};
}

PieceSink WriterOf(FdWriter& out) {
  return [&out](std::string_view piece) { out.WriteBytes(piece); };
}

ExitStatus EncodeFile(const LinkScheme& scheme, const PieceSource& file, FdWriter& out) {
  WorkerPool pool;
  EncodeLinkInPieces(scheme, file, pool, WriterOf(out));
  out.Flush();
  return kSuccess;
}

// The link in a file: the whole of it checked before the first byte is
// written, then decoded side by side, each piece checked again.
ExitStatus DecodeFile(const CliOptions& options, const PieceSource& file, FdWriter& out,
                      FdWriter& errors) {
  std::string last(file.size < 2 ? file.size : 2, '\0');
  file.read(file.size - last.size(), last.data(), last.size());
  const PieceSource link{file.size - FinalLineEnd(last), file.read};
  WorkerPool pool;
  const PiecesDecoded decoded =
      DecodeLinkInPieces(options.scheme, PrefixCaseFor(options), link, pool, WriterOf(out));
  out.Flush();
  if (decoded.changedWhileRead) {
    errors.Write(Format(
        "linkcoder-cli: %s\n",
        Tr("standard input changed while it was read; the bytes written are not its address")));
    return kDecodeFailed;
  }
  return ReportDecode(decoded.status, decoded.scheme, decoded.detail, errors);
}

// Read pieces of this size from a pipe: a piece is coded while it is still in
// the cache (whole groups of three, for encode).
constexpr std::size_t kReadPiece = std::size_t{1} << 18;
constexpr std::size_t kEncodeReadPiece = 3 << 15;

// Encodes what comes through a pipe piece by piece.
ExitStatus EncodeStreamed(const LinkScheme& scheme, int in, FdWriter& out) {
  // Made at the first piece, so that an input that cannot be read at all
  // writes nothing, not even the prefix.
  std::optional<LinkEncoder> encoder;
  const auto start = [&] {
    if (!encoder) encoder.emplace(scheme, WriterOf(out));
  };
  ReadPieces(in, kEncodeReadPiece, [&](std::string_view piece) {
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
  ReadPieces(in, kReadPiece, [&](std::string_view piece) {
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
  return ReportDecode(outcome.result.status, outcome.scheme, outcome.result.detail, errors);
}

}  // namespace

ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  const std::optional<PieceSource> file = FileSource(in);
  if (options.command == Command::Encode) {
    return file ? EncodeFile(*options.scheme, *file, out)
                : EncodeStreamed(*options.scheme, in, out);
  }
  return file ? DecodeFile(options, *file, out, errors) : DecodeStreamed(options, in, out, errors);
}

}  // namespace linkcoder::cli
