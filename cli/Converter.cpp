#include "Converter.h"

#include <fcntl.h>
#include <linkcoder/AddressLine.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <optional>
#include <string>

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

void Report(FdWriter& errors, std::string_view where, std::string_view message) {
  errors.Write("linkcoder-cli: ");
  errors.Write(where);
  errors.Write(message);
  errors.Write("\n");
  errors.Flush();
}

// Why a decoded address cannot be shown on one line in the reading used.
const char* NotTextMessage(const std::optional<Charset>& charset) {
  if (!charset) {
    return Tr(
        "the address is text neither in UTF-8 nor in code page 936, which one line cannot "
        "show; use --raw");
  }
  return *charset == Charset::Utf8
             ? Tr("the address is not UTF-8 text, which one line cannot show; use --raw")
             : Tr("the address is not code page 936 text, which one line cannot show; use --raw");
}

// Converts input after input, each into one line, with the room for the
// input's bytes and the result kept from one to the next.
class LineConverter {
 public:
  LineConverter(const CliOptions& options, FdWriter& out, FdWriter& errors)
      : options_(options),
        charset_(options.charset.value_or(Charset::Cp936)),
        out_(out),
        errors_(errors) {}

  // `reader`, when the input is a line of it, may let go of the line once it
  // is no longer needed.
  // `where` is a printf format that places the input by its `number`.
  void Convert(const Line& input, const char* where, std::size_t number, LineReader* reader) {
    where_ = where;
    number_ = number;
    if (options_.command == Command::Encode) {
      Encode(input);
    } else if (options_.command == Command::Convert) {
      ConvertLink(input);
    } else {
      Decode(input, reader);
    }
  }

  ExitStatus Status() const { return status_; }

 private:
  void Encode(const Line& input) {
    std::string_view address = input.text;
    if (!input.ascii) {
      Converted bytes = AddressToBytes(input.text, charset_);
      if (!bytes.exact) Warn(Tr("the text is not UTF-8; its bytes are encoded as they came"));
      bytes_ = std::move(bytes.data);
      address = bytes_;
    }
    EncodeLinkInto(*options_.scheme, address, result_);
    Show(result_);
  }

  // The bytes of the link that `input` is.
  std::string_view LinkBytes(const Line& input) {
    if (input.ascii) return input.text;
    if (!IsValidUtf8(input.text))
      Warn(Tr("the link is not UTF-8 text; its bytes are read as they came"));
    bytes_ = LinkToBytes(input.text, charset_);
    return bytes_;
  }

  // A scheme asked for checks the link as the window's button does; else the
  // link is read as found in the wild.
  DecodedLink DecodeInput(const Line& input) {
    if (options_.scheme != nullptr) {
      return DecodeLinkInto(options_.scheme, LinkBytes(input), LinkReading::Exact, room_);
    }
    return DecodeLinkInto(nullptr, input.text, LinkReading::Wild, room_);
  }

  void ConvertLink(const Line& input) {
    const DecodedLink decoded = DecodeInput(input);
    if (decoded.status != LinkDecodeStatus::Decoded)
      return Fail(DecodeFailure(decoded.status, decoded.scheme));
    EncodeLinkInto(*options_.target, decoded.address, result_);
    Show(result_);  // a link, which is ASCII
  }

  void Decode(const Line& input, LineReader* reader) {
    const DecodedLink decoded = DecodeInput(input);
    if (decoded.status != LinkDecodeStatus::Decoded)
      return Fail(DecodeFailure(decoded.status, decoded.scheme));
    if (reader != nullptr && !IsAscii(decoded.address)) reader->ForgetLine();
    const AddressLine line = AddressAsLine(decoded.address, options_.charset, line_);
    switch (line.failure) {
      case LineFailure::None:
        return Show(line.text);
      case LineFailure::NotText:
        return Fail(NotTextMessage(options_.charset));
      case LineFailure::LineBreak:
        return Fail(Tr("the address holds a line break, which one line cannot show; use --raw"));
    }
  }

  void Show(std::string_view text) {
    out_.Write(text);
    out_.Write("\n");
  }

  // An empty line, and the reason on standard error.
  void Fail(std::string_view message) {
    status_ = kDecodeFailed;
    Warn(message);
    Show("");
  }

  void Warn(std::string_view message) {
    out_.Flush();  // so that the message follows the lines before it
    Report(errors_, Format(where_, number_), message);
  }

  const CliOptions& options_;
  const Charset charset_;
  FdWriter& out_;
  FdWriter& errors_;
  ExitStatus status_ = kSuccess;
  const char* where_ = "";
  std::size_t number_ = 0;
  std::string bytes_;     // the input's bytes, when it is not ASCII
  LinkRoom room_;         // the link as read and its address
  std::string result_;    // the link encoded
  AddressLineRoom line_;  // the address as one line of text
};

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
  Report(errors, "", DecodeFailure(result.status, scheme));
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

ExitStatus ConvertLines(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  LineConverter converter(options, out, errors);
  if (!options.inputs.empty()) {
    const char* where = Tr("argument %zu: ");
    for (std::size_t index = 0; index < options.inputs.size(); ++index) {
      const std::string_view argument = options.inputs[index];
      converter.Convert({argument, IsAscii(argument)}, where, index + 1, nullptr);
    }
  } else {
    LineReader reader(in);
    Line line;
    const char* where = Tr("line %zu: ");  // once: a lookup costs as much as a short line
    for (std::size_t number = 1; reader.ReadLine(line); ++number) {
      converter.Convert(line, where, number, &reader);
    }
  }
  out.Flush();
  return converter.Status();
}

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
