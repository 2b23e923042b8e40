// The vector loops of the byte runs, one file per instruction set, each built
// for its own set: callers reach them only through WideRunEnd, which runs one
// only where the processor has its instructions. Their files include nothing
// but the intrinsics, so that no inline function compiled for a set the
// processor may lack can stand in for the ordinary one at link time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linkcoder::kernels {

// Where the run of the bytes of a class, from `at` on in the `size` bytes at
// `text` (at least 32 of them), ends: the class given as NibbleTables gives
// it, its `low` and `high` tables 16 bytes each. Blocks of 32, the last one
// ending with the text; it reads only the bytes given.
std::size_t RunEndAvx2(const char* text, std::size_t size, std::size_t at, const std::uint8_t* low,
                       const std::uint8_t* high);

}  // namespace linkcoder::kernels
