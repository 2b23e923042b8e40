// --raw: all of standard input is one input, the result's bytes written
// exactly. A file is coded in pieces side by side; a pipe as it comes.
#pragma once

#include "CliOptions.h"
#include "ExitStatus.h"
#include "FdStreams.h"

namespace linkcoder::cli {

// Converts all of `in`, the result's bytes to `out`; failures go to `errors`.
ExitStatus ConvertRaw(const CliOptions& options, int in, FdWriter& out, FdWriter& errors);

}  // namespace linkcoder::cli
