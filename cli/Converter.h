// The two ways the command line converts: line by line, or all bytes at once.
#pragma once

#include "CliOptions.h"
#include "FdStreams.h"

namespace linkcoder::cli {

enum ExitStatus : int { kSuccess = 0, kDecodeFailed = 1, kUsageError = 2, kStreamFailed = 3 };

// Each input (argument or line) gives one line on `out`; failures go to `errors`.
ExitStatus ConvertLines(const CliOptions& options, int in, FdWriter& out, FdWriter& errors);

// All of `in` is one input; the result's bytes go to `out` exactly.
ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors);

}  // namespace linkcoder::cli
