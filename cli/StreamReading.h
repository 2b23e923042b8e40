// Reading a stream (a pipe, a terminal, a file) from where it stands.
#pragma once

#include <cstddef>

#include "IoResult.h"

namespace linkcoder::cli {

// One read of at most `room` bytes into `into`, retried when a signal
// interrupts it; a count of 0 without an error at the end of the input.
IoResult ReadSome(int fd, char* into, std::size_t room);

// Asks that a pipe hold `bytes` before its writer waits, so that the writer
// may run ahead of a reader that takes big pieces; a stream that is no pipe,
// or a system that cannot, stays as it is.
void WidenPipe(int fd, std::size_t bytes);

}  // namespace linkcoder::cli
