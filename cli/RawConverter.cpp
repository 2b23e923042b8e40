#include <fcntl.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <optional>
#include <string>

#include "Converter.h"
#include "DecodeFailure.h"
#include "Messages.h"

namespace linkcoder::cli {
namespace {

// A scheme asked for checks the link as the window's button does; one found
// from the link takes its prefix in any case.
PrefixCase PrefixCaseFor(const CliOptions& options) {
  return options.scheme != nullptr ? PrefixCase::Exact : PrefixCase::Any;
}

// A saved file ends in a line break, which is no part of the link in it.
std::string_view WithoutFinalLineEnd(std::string_view input) {
  if (input.ends_with("\r\n")) return input.substr(0, input.size() - 2);
  if (input.ends_with('\n')) return input.substr(0, input.size() - 1);
  return input;
}

void Report(FdWriter& errors, std::string_view message) {
  errors.Write("linkcoder-cli: ");
  errors.Write(message);
  errors.Write("\n");
  errors.Flush();
}

// Read pieces of this size: a piece is decoded while it is still in the cache.
constexpr std::size_t kReadPiece = std::size_t{1} << 18;

// Enough of a link's first bytes to find its scheme from.
constexpr std::size_t kHeadBytes = [] {
  std::size_t most = 0;
  for (const LinkScheme* scheme : LinkSchemes) {
    most = std::max({most, scheme->checkText.size(), scheme->linkPrefix.size()});
  }
  return most;
}();

// Whole groups of three bytes per piece, so that no piece waits for the next.
constexpr std::size_t kEncodePiece = 3 << 16;

// Encodes what `readAll` hands to the sink it is given, piece by piece.
template <class ReadAll>
ExitStatus EncodeRaw(const CliOptions& options, FdWriter& out, ReadAll readAll) {
  // Made at the first piece, so that an input that cannot be read at all
  // writes nothing, not even the prefix.
  std::optional<LinkEncoder> encoder;
  const auto start = [&] {
    if (!encoder)
      encoder.emplace(*options.scheme, [&out](std::string_view piece) { out.Write(piece); });
  };
  readAll([&](std::string_view piece) {
    start();
    encoder->Feed(piece);
  });
  start();
  encoder->Finish();
  out.Flush();
  return kSuccess;
}

// A mapped file in pieces, the pages of each let go of once it is used, so
// that memory stays bounded however large the file is.
void ReadMappedPieces(MappedInput& input, std::size_t size,
                      const std::function<void(std::string_view)>& sink) {
  const std::string_view all = input.View();
  for (std::size_t at = 0; at < all.size(); at += size) {
    sink(all.substr(at, size));
    input.ReleaseBefore(std::min(all.size(), at + size));
  }
}

// `scheme`: the link's, as the decoder took it (the one asked for, or the one
// the link starts with).
ExitStatus ReportDecode(const LinkDecodeResult& result, const LinkScheme* scheme,
                        FdWriter& errors) {
  if (result.status == LinkDecodeStatus::Decoded) return kSuccess;
  Report(errors, DecodeFailure(result.status, scheme));
  return kDecodeFailed;
}

// A file's length is known: a link that fails does so before the first piece
// is written, and the pages already decoded are let go of as it goes.
ExitStatus DecodeMapped(const CliOptions& options, MappedInput& input, FdWriter& out,
                        FdWriter& errors) {
  const std::string_view link = WithoutFinalLineEnd(input.View());
  std::size_t written = 0;
  const LinkDecodeResult result = DecodeLinkInPieces(
      options.scheme, link,
      [&](std::string_view piece) {
        out.Write(piece);
        written += piece.size();
        // Four characters give at most three bytes: so much is decoded at least.
        input.ReleaseBefore(written / 3 * 4);
      },
      PrefixCaseFor(options));
  out.Flush();
  return ReportDecode(result, options.scheme ? options.scheme : FindLinkScheme(link), errors);
}

// A pipe's end is known only when it comes: the link is decoded as it is
// read, the decoded bytes held, and written only once the whole link is
// known to decode.
ExitStatus DecodeStreamed(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  // A bigger pipe lets the writer run ahead; where it cannot grow, it works as it is.
  fcntl(in, F_SETPIPE_SZ, static_cast<int>(kReadPiece * 4));
  HeldBytes held;
  LinkDecoder decoder(options.scheme, PrefixCaseFor(options),
                      [&held](std::string_view bytes) { held.Append(bytes); });
  // The last two bytes wait, in case they are the input's final line end.
  std::string last;
  // The link's first bytes, to name its scheme when it fails: the first
  // piece, which is whole unless it is the whole input.
  std::string head;
  ReadPieces(in, kReadPiece, [&](std::string_view piece) {
    if (head.empty()) head = piece.substr(0, kHeadBytes);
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
  decoder.Feed(WithoutFinalLineEnd(last));
  const LinkDecoder::Outcome outcome = decoder.Finish();
  if (outcome.result.status == LinkDecodeStatus::Decoded) {
    out.Write(held.View().substr(outcome.addressStart, outcome.addressSize));
    out.Flush();
  }
  return ReportDecode(outcome.result, options.scheme ? options.scheme : FindLinkScheme(head),
                      errors);
}

}  // namespace

ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  // A file is read through a mapping: no copy of its bytes into a buffer.
  MappedInput input(in, errors.Recoded(Format("linkcoder-cli: %s\n",
                                              Tr("standard input shrank while it was read"))));
  if (options.command == Command::Encode) {
    return EncodeRaw(options, out, [&](const auto& sink) {
      if (input.Mapped()) return ReadMappedPieces(input, kEncodePiece, sink);
      ReadPieces(in, kEncodePiece, sink);
    });
  }
  return input.Mapped() ? DecodeMapped(options, input, out, errors)
                        : DecodeStreamed(options, in, out, errors);
}

}  // namespace linkcoder::cli
