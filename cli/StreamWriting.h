// Writing to a stream (a pipe, a terminal, a file) where it stands.
#pragma once

#include <cstdint>
#include <string_view>

#include "IoResult.h"

namespace linkcoder::cli {

// One write of some of `bytes`, retried when a signal interrupts it before
// anything is written; how many were. A pipe whose reader has gone fails
// with std::errc::broken_pipe. A terminal shows the bytes as UTF-8 text; a
// character may be cut between two writes.
IoResult WriteSome(int fd, std::string_view bytes);

// Copies up to `count` bytes of the file `from`, from `offset` on, to `to`
// within the system, without them passing through the program. A count of 0
// without an error: the system cannot copy to this stream, and the caller
// copies through a buffer.
IoResult CopyWithinSystem(int to, int from, std::uint64_t offset, std::uint64_t count);

}  // namespace linkcoder::cli
