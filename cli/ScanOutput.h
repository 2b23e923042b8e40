// Where scan's records are put in order, as one thread reading every input
// from its start would have written them: each link placed in its input,
// each address written once under --unique, each message on standard error.
#pragma once

#include <linkcoder/LinkChunks.h>

#include <string>
#include <string_view>
#include <unordered_set>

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
  // The records of the input's next chunk, which holds `lines`, or of all of
  // it when they are placed already (a text read as it comes).
  void Put(const ScanRecords& chunk, const ChunkLines& lines);
  void Put(const ScanRecords& placed);
  // The input could not be opened or read (`failed`), for the reason `why`;
  // said once for each input, and by the status at the end.
  void ReportUnreadable(std::string_view failed, std::string_view why);

  bool Found() const { return found_; }
  ExitStatus Status() const;

 private:
  const CliOptions& options_;
  FdWriter& out_;
  FdWriter& errors_;
  const MessagePlace place_;  // "line %zu, column %zu: ", recoded once
  std::string name_;
  std::string where_;  // the start of a message about the input, recoded
  ChunkPlace chunkPlace_;
  std::string message_;
  std::unordered_set<std::string> seen_;
  bool found_ = false;
  bool decodeFailed_ = false;
  bool readFailed_ = false;
  bool inputUnreadable_ = false;
};

}  // namespace linkcoder::cli
