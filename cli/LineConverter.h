// Line mode: each input, an argument or a line, converted into one line of
// output, with the room for its bytes and its result kept from one to the
// next, so that nothing is allocated for each line.
#pragma once

#include <linkcoder/AddressLine.h>
#include <linkcoder/link_schemes.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "CliOptions.h"
#include "ExitStatus.h"
#include "FdStreams.h"
#include "MessagePlace.h"

namespace linkcoder::cli {

// What the vote of a page of lines on the encoding of its names takes of the
// line of a decoded address (--page).
struct LineVote {
  NameReading reading;     // how the address reads alone
  std::string_view other;  // its line as the other reading shows it, where the vote may turn it
  std::size_t length;      // of the line of input
};

// Where a converter's lines go.
class LineSink {
 public:
  // One line of output; the sink ends it.
  virtual void Result(std::string_view text) = 0;
  // The line of a decoded address, under --page: a sink that writes each line
  // as it comes shows it as it reads alone.
  virtual void Result(std::string_view text, const LineVote&) { Result(text); }
  // A whole message, in the character set of standard error.
  virtual void Message(std::string_view message) = 0;

 protected:
  ~LineSink() = default;
};

// The lines go to the writers as they come; messages go to `errors`, which
// may be joined to `out`.
class WriterSink final : public LineSink {
 public:
  WriterSink(FdWriter& out, FdWriter& errors) : out_(out), errors_(errors) {}
  void Result(std::string_view text) override {
    out_.WriteBytes(text);
    out_.WriteBytes("\n");
  }
  void Message(std::string_view message) override { errors_.WriteBytes(message); }

 private:
  FdWriter& out_;
  FdWriter& errors_;
};

class LineConverter {
 public:
  // `errors`: the writer the messages are made for (its character set).
  LineConverter(const CliOptions& options, const FdWriter& errors);

  enum class Source { Argument, Line };

  // `reader`, when the input is a line of it, may let go of the line once it
  // is no longer needed. `number` counts the inputs of `source` from 1.
  void Convert(const Line& input, Source source, std::uint64_t number, LineSink& sink,
               LineReader* reader = nullptr);

  // Each line of `lines`, the last one with or without its LF, the first
  // numbered `firstLine`.
  void ConvertChunk(std::string_view lines, std::uint64_t firstLine, LineSink& sink);

  ExitStatus Status() const { return status_; }

 private:
  void Encode(const Line& input);
  std::string_view LinkBytes(const Line& input);
  DecodedLink DecodeInput(const Line& input);
  void ConvertLink(const Line& input);
  void Decode(const Line& input, LineReader* reader);
  void FailToDecode(const DecodedLink& decoded);
  void PageResult(std::string_view address, std::string_view text, std::size_t length);
  void Fail(const std::string& message);
  void Warn(const std::string& message);

  const CliOptions& options_;
  const Charset charset_;
  // The places and the texts of the messages, recoded, each with its LF.
  const MessagePlace argumentPlace_;
  const MessagePlace linePlace_;
  const std::string notUtf8Text_;
  const std::string notUtf8Link_;
  const std::string notText_;
  const std::string lineBreak_;
  const std::string badPayload_;
  // For each scheme as LinkSchemes lists them, and last for none.
  std::array<std::string, LinkSchemes.size() + 1> wrongScheme_;
  const FdWriter& errors_;  // what the details are recoded by

  // What the input at hand is and where its output goes.
  const MessagePlace* place_ = nullptr;
  std::uint64_t number_ = 0;
  LineSink* sink_ = nullptr;

  ExitStatus status_ = kSuccess;
  std::string bytes_;      // the input's bytes, when it is not ASCII
  LinkRoom room_;          // the link as read and its address
  std::string result_;     // the link encoded
  AddressLineRoom line_;   // the address as one line of text
  AddressLineRoom other_;  // and as the other reading shows it, under --page
  std::string escaped_;    // an address that is no text, as %XX
  std::string message_;    // the message being made
  std::string detailed_;   // a failure's message with its detail
};

}  // namespace linkcoder::cli
