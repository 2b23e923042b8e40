/*
 * Writes bytes from memory with write(2) or from a file with sendfile(2); each returns after one
 * successful call, so a short count is the caller's to continue.
 */
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "StreamWriting.h"

namespace linkcoder::cli {

IoResult WriteSome(int fd, std::string_view bytes) {
  for (;;) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put >= 0) return {static_cast<std::size_t>(put), {}};
    if (errno != EINTR) return {0, std::error_code(errno, std::generic_category())};
  }
}

IoResult CopyWithinSystem(int to, int from, std::uint64_t offset, std::uint64_t count) {
  auto at = static_cast<off_t>(offset);
  for (;;) {
    // Asks for 1 GiB at most: a count of 3 GiB takes several calls. Reading at `at` leaves the
    // position of `from` alone.
    const ssize_t put = sendfile(to, from, &at, std::min<std::uint64_t>(count, 1 << 30));
    if (put >= 0) return {static_cast<std::size_t>(put), {}};
    if (errno == EINVAL || errno == ENOSYS) return {};
    if (errno != EINTR) return {0, std::error_code(errno, std::generic_category())};
  }
}

}  // namespace linkcoder::cli
