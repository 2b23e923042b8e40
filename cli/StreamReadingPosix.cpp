/*
 * Reads a descriptor with one successful read(2), and sets a pipe's capacity through fcntl.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "StreamReading.h"

namespace linkcoder::cli {

IoResult ReadSome(int fd, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = read(fd, into, room);
    if (got >= 0) return {static_cast<std::size_t>(got), {}};
    if (errno != EINTR) return {0, std::error_code(errno, std::generic_category())};
  }
}

// The result is dropped: a refusal leaves the stream as it was.
void WidenPipe(int fd, std::size_t bytes) { fcntl(fd, F_SETPIPE_SZ, static_cast<int>(bytes)); }

}  // namespace linkcoder::cli
