// The decoded bytes of a link from a pipe, held until the whole link is known
// to decode.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "FdStreams.h"
#include "GrowingBuffer.h"
#include "TemporaryFile.h"

namespace linkcoder::cli {

// Bytes held until they may be written: the first in memory, those past a
// bound in a temporary file, so that memory stays bounded however many there
// are. The file goes when this does.
class HeldBytes {
 public:
  // At most this much is held in memory.
  static constexpr std::size_t kInMemory = std::size_t{64} << 20;

  HeldBytes();
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  // Raises std::system_error naming the folder when no temporary file can be
  // made there, or when it cannot be written.
  void Append(std::string_view bytes);
  // Writes the `count` bytes held from `start` on to `out`.
  void WriteTo(FdWriter& out, std::size_t start, std::size_t count);

 private:
  void Spill(std::string_view bytes);

  GrowingBuffer buffer_;
  std::size_t inMemory_ = 0;
  std::optional<TemporaryFile> file_;
};

}  // namespace linkcoder::cli
