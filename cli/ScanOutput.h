// Where scan's records are put in order, as one thread reading every input
// from its start would have written them: each link placed in its input,
// each address written once under --unique, each message on standard error.
#pragma once

#include <linkcoder/LinkChunks.h>
#include <linkcoder/PageNames.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "CliOptions.h"
#include "ExitStatus.h"
#include "FdStreams.h"
#include "MessagePlace.h"
#include "ScanRecords.h"

namespace linkcoder::cli {

class ScanOutput {
 public:
  ScanOutput(const CliOptions& options, FdWriter& out, FdWriter& errors);

  // The next input's records come; `name` names it in messages, empty for
  // standard input.
  void StartInput(std::string_view name);
  // The records of the input's next chunk, which holds `lines`, whose names
  // are read together with the input's others: each record, and the text
  // after it, is written once the vote of the input reads it (PageNames). Or the records
  // of all of it when they are placed already (a text read as it comes), whose
  // names are read alone.
  void Put(const ScanRecords& chunk, const ChunkLines& lines);
  void Put(const ScanRecords& placed);
  // The input ends: what waits for its vote is written.
  void EndInput();
  // The input could not be opened or read (`failed`), for the reason `why`;
  // said once for each input, and by the status at the end.
  void ReportUnreadable(std::string_view failed, std::string_view why);

  bool Found() const { return found_; }
  ExitStatus Status() const;

 private:
  // A record placed in its input: what it writes, its key, and what it writes
  // on a page whose confident names agree on UTF-8 or on code page 936 (empty:
  // the same).
  struct Placed {
    bool message = false;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string_view written;
    std::string_view key = {};
    std::string_view onUtf8 = {};
    std::string_view onCp936 = {};
    bool text = false;  // results written as they are, each with its line end
  };
  // One waiting for the vote, its views' bytes its own.
  class Held {
   public:
    explicit Held(const Placed& placed);
    Placed View() const;

   private:
    Placed placed_;
    std::string bytes_;
  };

  static Placed PlacedOf(const ScanRecords& chunk, const ScanRecord& record);
  void Write(const Placed& record, std::optional<Charset> page);
  // The text of results between a chunk's records.
  void PutText(std::string_view text);
  void Release();

  const CliOptions& options_;
  FdWriter& out_;
  FdWriter& errors_;
  const MessagePlace place_;  // "line %zu, column %zu: ", recoded once
  std::string name_;
  std::string where_;  // the start of a message about the input, recoded
  ChunkPlace chunkPlace_;
  std::string message_;
  std::unordered_set<std::string> seen_;
  PageNames names_;  // the vote of the input
  std::vector<Held> held_;
  bool found_ = false;
  bool decodeFailed_ = false;
  bool readFailed_ = false;
  bool inputUnreadable_ = false;
};

}  // namespace linkcoder::cli
