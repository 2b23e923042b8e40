// Line mode: each input, an argument or a line of standard input, gives one
// line of output.
#pragma once

#include "CliOptions.h"
#include "ExitStatus.h"
#include "FdStreams.h"

namespace linkcoder::cli {

// Converts options.inputs, or else each line of `in`, each into one line on
// `out`; failures go to `errors`.
ExitStatus ConvertInLines(const CliOptions& options, int in, FdWriter& out, FdWriter& errors);

}  // namespace linkcoder::cli
