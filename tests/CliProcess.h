// Runs the built linkcoder-cli as a separate process, as a script would.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace linkcoder {

struct CliRun {
  int status;  // exit status, or 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

// What a test does while the program runs, each time more of its standard
// output has come (all of it so far); the program waits meanwhile once the
// pipe is full.
using OutputWatch = std::function<void(const std::string& out)>;

// Runs `program` with `arguments`, feeding `input` to its standard input;
// in `directory` when one is given.
CliRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& input, const OutputWatch& watch = {},
                  const std::string& directory = {});

// A folder of the test's own, under the test's temporary folder, removed
// with all it holds when it goes: two runs at once never share one.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace linkcoder
