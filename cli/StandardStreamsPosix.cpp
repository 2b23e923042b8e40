#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "StandardStreams.h"

namespace linkcoder::cli {

void PrepareStandardStreams() {
  // A reader that stops early then ends the program through the write's EPIPE,
  // quietly and with status 0, instead of by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    // The lowest free number is taken, which is this one: those below are open.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_PATH);
  }
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool SameFile(int first, int second) {
  struct stat a {};
  struct stat b {};
  return fstat(first, &a) == 0 && fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace linkcoder::cli
