// The output of decode --page: the lines of all its links are one page's,
// each line of a decoded address written once the vote of the page on the
// encoding of its names reads it (PageNames), and the lines and messages
// after it written in their places behind it.
#pragma once

#include <linkcoder/PageNames.h>

#include <string>
#include <string_view>
#include <vector>

#include "FdStreams.h"
#include "LineConverter.h"

namespace linkcoder::cli {

// Messages go to `errors`, which may be joined to `out`.
class PageLines final : public LineSink {
 public:
  PageLines(FdWriter& out, FdWriter& errors) : out_(out), errors_(errors) {}

  void Result(std::string_view text) override { Take({false, std::string(text)}, {}); }
  void Result(std::string_view text, const LineVote& vote) override;
  void Message(std::string_view message) override { Take({true, std::string(message)}, {}); }
  // The page ends: what waits is written.
  void Finish();

 private:
  struct Held {
    bool message;
    std::string text;
    std::string other = {};  // the line as the other reading shows it
    NameReading reading = {Charset::Utf8, Certainty::Alike};
  };

  // `held` joins the page, its input `length` bytes.
  void Take(Held held, std::size_t length);
  void Write(const Held& held, std::optional<Charset> page);

  FdWriter& out_;
  FdWriter& errors_;
  PageNames names_;
  std::vector<Held> held_;
};

// The lines and messages of a chunk of input under --page, kept in order
// until they join the page.
class PageChunkSink final : public LineSink {
 public:
  void Result(std::string_view text) override {
    entries_.push_back({Kind::Result, std::string(text)});
  }
  void Result(std::string_view text, const LineVote& vote) override {
    entries_.push_back(
        {Kind::Voted, std::string(text), std::string(vote.other), vote.reading, vote.length});
  }
  void Message(std::string_view message) override {
    entries_.push_back({Kind::Message, std::string(message)});
  }

  void Clear() { entries_.clear(); }
  // Hands them on to `page` in order.
  void WriteTo(LineSink& page) const;

 private:
  enum class Kind { Result, Voted, Message };
  struct Entry {
    Kind kind;
    std::string text;
    std::string other = {};
    NameReading reading = {Charset::Utf8, Certainty::Alike};
    std::size_t length = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace linkcoder::cli
