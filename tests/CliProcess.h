// Runs the built linkcoder-cli as a separate process, as a script would.
#pragma once

#include <string>
#include <vector>

namespace linkcoder {

struct CliRun {
  int status;  // exit status, or 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

// Runs `program` with `arguments`, feeding `input` to its standard input.
CliRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& input);

}  // namespace linkcoder
