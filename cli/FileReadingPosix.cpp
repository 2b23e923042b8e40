/*
 * Opens files, finds how much of a regular file is left from the descriptor's position, and reads
 * at offsets with pread, which doesn't use that position.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "FileReading.h"

namespace linkcoder::cli {

InputFile::InputFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
}

InputFile::~InputFile() { close(fd_); }

std::optional<FileExtent> RegularFileRest(int fd) {
  struct stat status {};
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  // lseek gives -1 on a pipe, so the sign is tested before the unsigned casts; at 40 of 100 bytes
  // the extent is {40, 60}.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || offset < 0 ||
      offset >= status.st_size) {
    return std::nullopt;
  }
  return FileExtent{static_cast<std::uint64_t>(offset),
                    static_cast<std::uint64_t>(status.st_size - offset)};
}

IoResult ReadAt(int fd, char* into, std::size_t count, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, into, count, static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<std::size_t>(got), {}};
    // A signal that came before any byte was read is no failure, so the read is retried.
    if (errno != EINTR) return {0, std::error_code(errno, std::generic_category())};
  }
}

}  // namespace linkcoder::cli
