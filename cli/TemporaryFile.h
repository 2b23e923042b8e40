// A file that no other program can open by a name, for bytes held past what
// memory should hold; it goes when this does, and with the program however
// the program ends.
#pragma once

#include <string>

namespace linkcoder::cli {

class TemporaryFile {
 public:
  // Where such files are made: $TMPDIR, else /var/tmp, since /tmp is often
  // memory itself (%TEMP% on Windows).
  static std::string Folder();

  // Raises std::system_error, with the system's reason alone, when no such
  // file can be made in `folder`.
  explicit TemporaryFile(const std::string& folder);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Open for reading and writing: WriteSome appends, ReadAt and
  // CopyWithinSystem read back.
  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

}  // namespace linkcoder::cli
