// The vector loop of the code page 936 reader, built for AVX2 in a file of its
// own and run only where the processor has it (see coding/Coder3to4Kernels.h
// for why the file includes nothing but the intrinsics).
#pragma once

#include <cstddef>

namespace linkcoder::kernels {

// Reads blocks of eight code page 936 pairs from the `size` bytes at `in`
// onto `out` as UTF-8, while a block's characters all take three bytes of
// UTF-8 (as Chinese characters do) and 16 bytes remain. `pairs` is the table
// of pairs: four bytes an entry, the UTF-8 bytes and then their count, in
// lead-major order from 0x81 0x40, 191 trails a lead. Returns the bytes read;
// writes up to 8 bytes beyond the ones they give.
std::size_t ReadCp936PairsAvx2(const char* in, std::size_t size, const void* pairs, char* out);

}  // namespace linkcoder::kernels
