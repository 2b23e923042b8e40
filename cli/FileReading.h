// Reading files: a file opened by its name, and a regular file's bytes read
// at offsets, so that its pieces can be read side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "IoResult.h"

namespace linkcoder::cli {

// A file opened for reading, closed when this goes.
class InputFile {
 public:
  // `path`: the bytes that name the file, UTF-8 where the system names files
  // in Unicode. Raises std::system_error, its text the path, when the file
  // cannot be opened.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

// Where the bytes of a regular file that a descriptor reads lie.
struct FileExtent {
  std::uint64_t start;  // where the descriptor stands
  std::uint64_t size;   // the bytes from there to the end, at least one
};

// The rest of the regular file that `fd` reads, from where it stands; none
// when it reads no regular file, or stands at its end.
std::optional<FileExtent> RegularFileRest(int fd);

// One read of at most `count` bytes at `offset` of the file, which leaves
// where the descriptor stands as it is; a count of 0 past the file's end.
IoResult ReadAt(int fd, char* into, std::size_t count, std::uint64_t offset);

}  // namespace linkcoder::cli
