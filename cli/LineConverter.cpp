#include "LineConverter.h"

#include <linkcoder/FileName.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <optional>

#include "DecodeFailure.h"
#include "Messages.h"

namespace linkcoder::cli {
namespace {

// Why a decoded address is no text in the reading asked for, which one line
// cannot show; or, when none was asked for, how it is written instead.
const char* NotTextMessage(const std::optional<Charset>& charset) {
  if (!charset) {
    /* xgettext:no-c-format */
    return Tr(
        "the address is text neither in UTF-8 nor in code page 936; its bytes that are not "
        "printable ASCII are written as %XX, which a downloader asks the server for as they "
        "are");
  }
  return *charset == Charset::Utf8
             ? Tr("the address is not UTF-8 text, which one line cannot show; use --raw")
             : Tr("the address is not code page 936 text, which one line cannot show; use --raw");
}

std::string MessageText(const char* text, const FdWriter& errors) {
  return errors.Recoded(text) + "\n";
}

MessagePlace PlaceOf(const char* where, const FdWriter& errors) {
  return MessagePlace(std::string("linkcoder-cli: ") + where, errors);
}

std::size_t IndexOf(const LinkScheme* scheme) {
  return static_cast<std::size_t>(std::find(LinkSchemes.begin(), LinkSchemes.end(), scheme) -
                                  LinkSchemes.begin());
}

}  // namespace

LineConverter::LineConverter(const CliOptions& options, const FdWriter& errors)
    : options_(options),
      charset_(options.charset.value_or(Charset::Cp936)),
      argumentPlace_(PlaceOf(Tr("argument %zu: "), errors)),
      linePlace_(PlaceOf(Tr("line %zu: "), errors)),
      notUtf8Text_(
          MessageText(Tr("the text is not UTF-8; its bytes are encoded as they came"), errors)),
      notUtf8Link_(
          MessageText(Tr("the link is not UTF-8 text; its bytes are read as they came"), errors)),
      notText_(MessageText(NotTextMessage(options.charset), errors)),
      lineBreak_(MessageText(
          Tr("the address holds a line break, which one line cannot show; use --raw"), errors)),
      badPayload_(MessageText(FailureMessage(LinkDecodeStatus::BadPayload, nullptr), errors)),
      errors_(errors) {
  for (std::size_t index = 0; index < wrongScheme_.size(); ++index) {
    const LinkScheme* scheme = index < LinkSchemes.size() ? LinkSchemes[index] : nullptr;
    wrongScheme_[index] =
        MessageText(FailureMessage(LinkDecodeStatus::WrongScheme, scheme), errors);
  }
}

void LineConverter::Convert(const Line& input, Source source, std::uint64_t number, LineSink& sink,
                            LineReader* reader) {
  place_ = source == Source::Argument ? &argumentPlace_ : &linePlace_;
  number_ = number;
  sink_ = &sink;
  if (options_.command == Command::Encode) {
    Encode(input);
  } else if (options_.command == Command::Convert) {
    ConvertLink(input);
  } else {
    Decode(input, reader);
  }
}

void LineConverter::ConvertChunk(std::string_view lines, std::uint64_t firstLine, LineSink& sink) {
  for (std::uint64_t number = firstLine; !lines.empty(); ++number) {
    const LineSpan span = FindLineEnd(lines);
    const std::size_t length =
        span.length > 0 && lines[span.length - 1] == '\r' ? span.length - 1 : span.length;
    Convert({lines.substr(0, length), span.ascii}, Source::Line, number, sink);
    lines.remove_prefix(std::min(lines.size(), span.length + 1));
  }
}

void LineConverter::Encode(const Line& input) {
  std::string_view address = input.text;
  if (!input.ascii) {
    Converted bytes = AddressToBytes(input.text, charset_);
    if (!bytes.exact) Warn(notUtf8Text_);
    bytes_ = std::move(bytes.data);
    address = bytes_;
  }
  EncodeLinkInto(*options_.scheme, address, result_);
  sink_->Result(result_);
}

// The bytes of the link that `input` is.
std::string_view LineConverter::LinkBytes(const Line& input) {
  if (input.ascii) return input.text;
  if (!IsValidUtf8(input.text)) Warn(notUtf8Link_);
  bytes_ = LinkToBytes(input.text, charset_);
  return bytes_;
}

// --exact reads the link exactly, its bytes in the charset; else it is read
// as found in the wild, of the scheme asked for or of the one it starts with.
// A link of a scheme asked for that decodes exactly gives what it gave when
// such a link was read only exactly.
DecodedLink LineConverter::DecodeInput(const Line& input) {
  if (options_.exact)
    return DecodeLinkInto(options_.scheme, LinkBytes(input), LinkReading::Exact, room_);
  if (options_.scheme != nullptr) {
    const DecodedLink exact =
        DecodeLinkInto(options_.scheme, LinkBytes(input), LinkReading::Exact, room_);
    if (exact.status == LinkDecodeStatus::Decoded) return exact;
  }
  return DecodeLinkInto(options_.scheme, input.text, LinkReading::Wild, room_);
}

void LineConverter::ConvertLink(const Line& input) {
  const DecodedLink decoded = DecodeInput(input);
  if (decoded.status != LinkDecodeStatus::Decoded) return FailToDecode(decoded);
  EncodeLinkInto(*options_.target, decoded.address, result_);
  sink_->Result(result_);  // a link, which is ASCII
}

void LineConverter::Decode(const Line& input, LineReader* reader) {
  const DecodedLink decoded = DecodeInput(input);
  if (decoded.status != LinkDecodeStatus::Decoded) return FailToDecode(decoded);
  if (reader != nullptr && !IsAscii(decoded.address)) reader->ForgetLine();
  const AddressLine line = AddressAsLine(decoded.address, options_.charset, line_);
  switch (line.failure) {
    case LineFailure::None:
      if (options_.page && !options_.charset) {
        return PageResult(decoded.address, line.text, input.text.size());
      }
      return sink_->Result(line.text);
    case LineFailure::NotText:
      if (options_.charset) return Fail(notText_);
      // As scan writes it.
      Warn(notText_);
      return sink_->Result(PrintableAddress(decoded.address, escaped_));
    case LineFailure::LineBreak:
      return Fail(lineBreak_);
  }
}

// The message of a link that did not decode, made once, and what the link's
// detail says after it.
void LineConverter::FailToDecode(const DecodedLink& decoded) {
  const std::string& message = decoded.status == LinkDecodeStatus::BadPayload
                                   ? badPayload_
                                   : wrongScheme_[IndexOf(decoded.scheme)];
  if (decoded.detail.kind == FailureDetail::Kind::None) return Fail(message);
  detailed_.assign(message, 0, message.size() - 1);  // without its LF
  detailed_.append(errors_.Recoded(FailureDetailText(decoded.detail))).append("\n");
  Fail(detailed_);
}

// The line of an address under --page, with what the page's vote takes of it.
void LineConverter::PageResult(std::string_view address, std::string_view text,
                               std::size_t length) {
  LineVote vote{ReadingOf(address), {}, length};
  if (vote.reading.certainty == Certainty::Undecided) {
    // Both readings read it all: the other gives a line too.
    vote.other = AddressAsLine(address, OtherCharset(vote.reading.charset), other_).text;
  }
  sink_->Result(text, vote);
}

// An empty line, and the reason on standard error.
void LineConverter::Fail(const std::string& message) {
  status_ = kDecodeFailed;
  Warn(message);
  sink_->Result("");
}

void LineConverter::Warn(const std::string& message) {
  message_.clear();
  place_->AppendTo(message_, {number_});
  message_.append(message);
  sink_->Message(message_);
}

}  // namespace linkcoder::cli
