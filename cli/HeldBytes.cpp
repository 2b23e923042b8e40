#include "HeldBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "Messages.h"

namespace linkcoder::cli {

HeldBytes::HeldBytes() : buffer_(std::size_t{1} << 20) {}

HeldBytes::~HeldBytes() {
  if (file_ >= 0) close(file_);
}

void HeldBytes::Append(std::string_view bytes) {
  const std::size_t room = std::min(bytes.size(), kInMemory - inMemory_);
  while (buffer_.Capacity() - inMemory_ < room) buffer_.Grow();
  std::memcpy(buffer_.Data() + inMemory_, bytes.data(), room);
  inMemory_ += room;
  if (room < bytes.size()) Spill(bytes.substr(room));
}

namespace {

// An unnamed file in `folder`, or -1 with errno saying why.
int OpenUnnamedFile(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

}  // namespace

void HeldBytes::Spill(std::string_view bytes) {
  if (file_ < 0) {
    const char* variable = std::getenv("TMPDIR");
    const std::string folder = variable != nullptr && *variable != '\0' ? variable : "/var/tmp";
    file_ = OpenUnnamedFile(folder);
    if (file_ < 0) {
      throw std::system_error(
          errno, std::generic_category(),
          Format(Tr("cannot hold the decoded bytes past %zu MiB: no temporary file in %s"),
                 kInMemory >> 20, folder.c_str()));
    }
  }
  while (!bytes.empty()) {
    const ssize_t put = write(file_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      throw std::system_error(errno, std::generic_category(),
                              Tr("cannot hold the decoded bytes in the temporary file"));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
    inFile_ += static_cast<std::size_t>(put);
  }
}

void HeldBytes::WriteTo(FdWriter& out, std::size_t start, std::size_t count) {
  if (start < inMemory_) {
    const std::size_t fromMemory = std::min(count, inMemory_ - start);
    out.WriteBytes({buffer_.Data() + start, fromMemory});
    start += fromMemory;
    count -= fromMemory;
  }
  if (count > 0) out.WriteFromFile(file_, start - inMemory_, count);
}

}  // namespace linkcoder::cli
