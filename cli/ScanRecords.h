// What scan writes of the links of one chunk of an input, made on the worker
// that scanned it: each link as the format writes it, or the message that
// stands in its place. The place of each is still the chunk's, and --unique is
// not applied yet: both are known only where the chunks are put in order.
#pragma once

#include <linkcoder/ScannedLink.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "CliOptions.h"

namespace linkcoder::cli {

// A link whose result or message is not written as it is: a message, which
// goes to standard error after its place, a result that needs its place
// (JSON) or is compared with those before it (--unique), or a link of an
// input whose names are read together that the vote of its page takes.
struct ScanRecord {
  bool message;
  std::uint64_t line;  // in the chunk, as ScanChunk counts it
  std::uint64_t column;
  // In ScanRecords::text: [textStart, textEnd) the result (a JSON object
  // without its place and its closing brace) or the message, then to keyEnd
  // the address's bytes, which --unique compares, then to utf8End the result
  // or message on a page whose confident names agree on UTF-8, and to
  // cp936End on one whose agree on code page 936, each empty where the link
  // shows as it does alone.
  std::size_t textStart;
  std::size_t textEnd;
  std::size_t keyEnd;
  std::size_t utf8End;
  std::size_t cp936End;
  // What the page's vote takes of the link (PageNames).
  NameReading address;
  NameReading fileName;
  std::size_t length;  // of the link as found
};

// The text of a chunk's results, each with its line end, and its records:
// the text before each record, and after the last, is written as it is.
struct ScanRecords {
  std::vector<ScanRecord> records;
  std::string text;

  void Clear() {
    records.clear();
    text.clear();
  }
};

// Writes each link in the format asked for; one for each worker, with its room.
class ScanFormatter {
 public:
  explicit ScanFormatter(const CliOptions& options);

  // The name of the input that the links come from, for JSON: "-" for
  // standard input, bytes that are no UTF-8 text as %XX; whether its names
  // are read together, each link a record.
  void SetInput(std::string_view name, bool pageVote);

  void Add(const ScannedLink& link, ScanRecords& into);

 private:
  // Whether `link` cannot be written in the format, and why.
  bool CannotShow(const ScannedLink& link) const;
  std::string WhyTheFormatCannotShow(const ScannedLink& link) const;
  void AddMessage(const ScannedLink& link, std::string_view message, ScanRecords& into);
  void AddResult(const ScannedLink& link, ScanRecords& into);
  void AppendResult(const ScannedLink& link, std::string& text);
  // A record of the text from `start` on, [start, textEnd) of it what `link`
  // shows, and what it shows as a page's vote reads it, which `append` writes
  // from a link.
  template <class Append>
  void AddRecord(const ScannedLink& link, bool message, std::size_t start, ScanRecords& into,
                 Append append);

  const CliOptions& options_;
  bool pageVote_ = false;
  // One object whose members keep their order and their room from link to link.
  nlohmann::ordered_json record_;
  std::string dumped_;
};

}  // namespace linkcoder::cli
