// linkcoder-cli scan: every link in files or standard input, decoded.
#pragma once

#include "CliOptions.h"
#include "Converter.h"
#include "FdStreams.h"

namespace linkcoder::cli {

// Reads each of options.inputs ("-" or none: `in`) and writes each link's
// address in options.format to `out`; what fails goes to `errors`.
ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors);

}  // namespace linkcoder::cli
