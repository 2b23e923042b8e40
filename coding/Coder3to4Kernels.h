// The vector loops of the 3-to-4 coder, one file per instruction set, each
// built for its own set: callers reach them only through Coder3to4Simd, which
// runs one only where the processor has its instructions. Their files include
// nothing but the intrinsics, so no inline function compiled for a set the
// processor may lack can stand in for the ordinary one at link time.
#pragma once

#include <cstddef>

namespace linkcoder::kernels {

// Encodes the `size` bytes at `in`, whole 3-byte groups, with the 64
// characters at `table` into `out`, in blocks of 12 (SSSE3), 24 (AVX2) or 48
// (AVX-512 VBMI) bytes. SSSE3 and AVX2 let the last block end with the bytes,
// overlapping the one before where the size is no multiple of the block;
// AVX2 reads each block but the first and the last from 4 bytes before it;
// VBMI takes the last groups with masks. They read only the bytes given.
// Returns the bytes encoded: all of them, or none when there are fewer than
// 16 (SSSE3) or 32 (AVX2).
std::size_t EncodeSsse3(const char* in, std::size_t size, const char* table, char* out);
std::size_t EncodeAvx2(const char* in, std::size_t size, const char* table, char* out);
std::size_t EncodeAvx512Vbmi(const char* in, std::size_t size, const char* table, char* out);
// The same with the MIME alphabet, by arithmetic instead of table look-ups
// (VBMI looks any table up in one step).
std::size_t EncodeMimeSsse3(const char* in, std::size_t size, char* out);
std::size_t EncodeMimeAvx2(const char* in, std::size_t size, char* out);

// Decode the characters of the MIME alphabet from the `size` at `in` into
// `out`. SSSE3 and AVX2 decode blocks of 16 or 32 until a block holds any
// other character or fewer remain, and write up to 4 bytes beyond the bytes
// they give. VBMI decodes every group before the first that holds another
// character, and writes beyond its bytes only what the room of
// TDecoder4to3::DecodeInto holds. Return the characters decoded.
std::size_t DecodeSsse3(const char* in, std::size_t size, char* out);
std::size_t DecodeAvx2(const char* in, std::size_t size, char* out);
std::size_t DecodeAvx512Vbmi(const char* in, std::size_t size, char* out);

}  // namespace linkcoder::kernels
