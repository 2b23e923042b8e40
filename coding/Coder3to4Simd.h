// The vector loops of the 3-to-4 coder at the level that VectorLevel allows,
// picked when the level is found or capped: the same characters and bytes as
// the scalar loops, several times faster.
#pragma once

#include <linkcoder/Coder3to4.h>

#include <cstddef>
#include <string_view>

namespace linkcoder {

// Whether the vector loops compute this 64-character table's characters
// instead of looking them up: true for the MIME one.
bool EncodesByArithmetic(std::string_view table);

// Encodes the `size` bytes at `in` (whole groups: a multiple of 3) with the
// 64 characters at `table` into `out`, reading nothing outside them;
// `mimeTable` is EncodesByArithmetic(table). Returns how many bytes it
// encoded: all of them, or 0 at the scalar level or when there are fewer
// than 16 below the AVX-512 level.
std::size_t EncodeGroupsSimd(const char* in, std::size_t size, const char* table, bool mimeTable,
                             char* out);

// Whether DecodeAlphabetGroupsSimd decodes as a decoder with this table and
// padding does: the table must be the MIME one and the padding outside it.
bool DecodesInVectors(const CodeTable& table, char fillChar);

// Decodes the `size` characters at `in` into `out` as long as they are in the
// MIME alphabet: no padding, nothing outside. Returns how many characters it
// decoded, a multiple of 4 (of 16 below the AVX-512 level, where a whole
// block is left that holds another character; 0 at the scalar level); the
// caller decodes what stopped it the scalar way. Writes up to
// TDecoder4to3::kDecodeOverrun bytes past those it decodes.
std::size_t DecodeAlphabetGroupsSimd(const char* in, std::size_t size, char* out);

}  // namespace linkcoder
