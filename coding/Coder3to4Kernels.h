// The vector loops of the 3-to-4 coder, one file per instruction set, each
// built for its own set: callers reach them only through Coder3to4Simd, which
// runs one only where the processor has its instructions. Their files include
// nothing but the intrinsics, so no inline function compiled for a set the
// processor may lack can stand in for the ordinary one at link time.
#pragma once

#include <cstddef>

namespace linkcoder::kernels {

// Encodes the `size` bytes at `in`, whole 3-byte groups, with the 64
// characters at `table` into `out`, in blocks of 12 (SSSE3) or 24 (AVX2)
// bytes, the last one overlapping the one before where the size is no
// multiple of the block. They read only the bytes given; AVX2 reads each
// block but the first and the last from 4 bytes before it. Returns the bytes
// encoded: all of them, or none when there are fewer than 16 (SSSE3) or 32
// (AVX2).
std::size_t EncodeSsse3(const char* in, std::size_t size, const char* table, char* out);
std::size_t EncodeAvx2(const char* in, std::size_t size, const char* table, char* out);
// The same with the MIME alphabet, by arithmetic instead of table look-ups.
std::size_t EncodeMimeSsse3(const char* in, std::size_t size, char* out);
std::size_t EncodeMimeAvx2(const char* in, std::size_t size, char* out);

// Decodes blocks of 16 (SSSE3) or 32 (AVX2) characters of the MIME alphabet
// from the `size` at `in` into `out`, until a block holds any other character
// or fewer remain. Returns the characters decoded; writes up to 4 bytes
// beyond the bytes they give.
std::size_t DecodeSsse3(const char* in, std::size_t size, char* out);
std::size_t DecodeAvx2(const char* in, std::size_t size, char* out);

}  // namespace linkcoder::kernels
