#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "TemporaryFile.h"

namespace linkcoder::cli {

std::string TemporaryFile::Folder() {
  const char* variable = std::getenv("TMPDIR");
  return variable != nullptr && *variable != '\0' ? variable : "/var/tmp";
}

// Unnamed from the start (O_TMPFILE): no name is ever there to be found,
// raced for or left behind.
TemporaryFile::TemporaryFile(const std::string& folder)
    : fd_(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category());
}

TemporaryFile::~TemporaryFile() { close(fd_); }

}  // namespace linkcoder::cli
