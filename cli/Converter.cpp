#include "Converter.h"

#include <algorithm>
#include <string>

namespace linkcoder::cli {
namespace {

// The outcome of converting one input: its result bytes, or why there are none.
struct Conversion {
  std::string bytes;
  std::string_view failure;  // empty on success
};

// The scheme asked for, or else the one the link starts with, or nullptr.
const LinkScheme* SchemeFor(const CliOptions& options, std::string_view link) {
  return options.scheme != nullptr ? options.scheme : FindLinkScheme(link);
}

// A scheme asked for checks the link as the window's button does; one found
// from the link takes its prefix in any case.
PrefixCase PrefixCaseFor(const CliOptions& options) {
  return options.scheme != nullptr ? PrefixCase::Exact : PrefixCase::Any;
}

Conversion Convert(const CliOptions& options, std::string_view input) {
  if (options.command == Command::Encode) return {EncodeLink(*options.scheme, input), {}};
  if (options.command == Command::Convert) {
    LinkDecodeResult result = ConvertLink(*options.target, input);
    return {std::move(result.bytes), result.message};
  }
  const LinkScheme* scheme = SchemeFor(options, input);
  if (scheme == nullptr) return {{}, UnknownSchemeMessage};
  LinkDecodeResult result = DecodeLink(*scheme, input, PrefixCaseFor(options));
  return {std::move(result.bytes), result.message};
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

class LineConverter {
 public:
  LineConverter(const CliOptions& options, FdWriter& out, FdWriter& errors)
      : options_(options), out_(out), errors_(errors) {}

  void Convert(std::string_view input, std::string_view unit, std::size_t number) {
    const Charset charset = options_.charset.value_or(Charset::Cp936);
    const Conversion conversion = cli::Convert(options_, options_.command == Command::Encode
                                                             ? AddressToBytes(input, charset).data
                                                             : LinkToBytes(input, charset));
    std::string text;
    std::string_view failure = conversion.failure;
    if (failure.empty()) {
      text = options_.charset ? BytesToText(conversion.bytes, *options_.charset).data
                              : BytesToText(conversion.bytes).data;
      if (std::ranges::any_of(text, [](char c) { return c == '\r' || c == '\n'; })) {
        failure = "the address holds a line break, which one line cannot show; use --raw";
        text.clear();
      }
    }
    if (!failure.empty()) {
      status_ = kDecodeFailed;
      out_.Flush();  // so that the message follows the lines before it
      Report(errors_, std::string(unit) + " " + std::to_string(number) + ": ", failure);
    }
    out_.Write(text);
    out_.Write("\n");
  }

  ExitStatus Status() const { return status_; }

 private:
  const CliOptions& options_;
  FdWriter& out_;
  FdWriter& errors_;
  ExitStatus status_ = kSuccess;
};

}  // namespace

ExitStatus ConvertLines(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  LineConverter converter(options, out, errors);
  if (!options.inputs.empty()) {
    for (std::size_t index = 0; index < options.inputs.size(); ++index) {
      converter.Convert(options.inputs[index], "argument", index + 1);
    }
  } else {
    LineReader reader(in);
    std::string line;
    for (std::size_t number = 1; reader.ReadLine(line); ++number) {
      converter.Convert(line, "line", number);
    }
  }
  out.Flush();
  return converter.Status();
}

ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  const PieceSink write = [&out](std::string_view piece) { out.Write(piece); };
  if (options.command == Command::Encode) {
    // Whole groups of three bytes per piece, so that no piece waits for the next.
    constexpr std::size_t kPiece = 3 << 16;
    LinkEncoder encoder(*options.scheme, write);
    ReadPieces(in, kPiece, [&encoder](std::string_view piece) { encoder.Feed(piece); });
    encoder.Finish();
    out.Flush();
    return kSuccess;
  }
  const InputBytes input(in);
  const std::string_view link = WithoutFinalLineEnd(input.View());
  const LinkScheme* scheme = SchemeFor(options, link);
  const std::string_view failure =
      scheme == nullptr ? UnknownSchemeMessage
                        : DecodeLinkInPieces(*scheme, link, write, PrefixCaseFor(options)).message;
  if (!failure.empty()) {
    Report(errors, "", failure);
    return kDecodeFailed;
  }
  out.Flush();
  return kSuccess;
}

}  // namespace linkcoder::cli
