// linkcoder-cli scan: every link in files or standard input, decoded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "CliOptions.h"
#include "ExitStatus.h"
#include "FdStreams.h"

namespace linkcoder::cli {

// The bytes that name a file to the system, from the text of its argument.
using PathBytes = std::function<std::string(std::string_view text)>;

// Reads each of options.inputs ("-" or none: `in`) and writes each link's
// address in options.format to `out`; what fails goes to `errors`.
ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                     const PathBytes& pathBytes);

}  // namespace linkcoder::cli
