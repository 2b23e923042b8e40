/*
 * Holds appended bytes as one sequence, filling memory up to its bound before anything goes to the
 * temporary file, so that WriteTo can split a range at inMemory_ alone.
 */
#include "HeldBytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "Messages.h"
#include "StreamWriting.h"

namespace linkcoder::cli {

HeldBytes::HeldBytes() : buffer_(std::size_t{1} << 20) {}

void HeldBytes::Append(std::string_view bytes) {
  // With 63 MiB held, 3 MiB more puts 1 MiB here and spills 2; once memory is full, room is 0 and
  // all of it spills.
  const std::size_t room = std::min(bytes.size(), kInMemory - inMemory_);
  while (buffer_.Capacity() - inMemory_ < room) buffer_.Grow();
  std::memcpy(buffer_.Data() + inMemory_, bytes.data(), room);
  inMemory_ += room;
  if (room < bytes.size()) Spill(bytes.substr(room));
}

void HeldBytes::Spill(std::string_view bytes) {
  // Made at the first spill, so fewer bytes need no file.
  if (!file_) {
    const std::string folder = TemporaryFile::Folder();
    try {
      file_.emplace(folder);
    } catch (const std::system_error& error) {
      throw std::system_error(
          error.code(),
          Format(Tr("cannot hold the decoded bytes past %zu MiB: no temporary file in %s"),
                 kInMemory >> 20, folder.c_str()));
    }
  }
  while (!bytes.empty()) {
    const IoResult written = WriteSome(file_->Descriptor(), bytes);
    if (written.error) {
      throw std::system_error(written.error,
                              Tr("cannot hold the decoded bytes in the temporary file"));
    }
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(written.count);
  }
}

void HeldBytes::WriteTo(FdWriter& out, std::size_t start, std::size_t count) {
  if (start < inMemory_) {
    const std::size_t fromMemory = std::min(count, inMemory_ - start);
    out.WriteBytes({buffer_.Data() + start, fromMemory});
    start += fromMemory;
    count -= fromMemory;
  }
  // Any count left starts at or past inMemory_, whose byte is the file's offset 0.
  if (count > 0) out.WriteFromFile(file_->Descriptor(), start - inMemory_, count);
}

}  // namespace linkcoder::cli
