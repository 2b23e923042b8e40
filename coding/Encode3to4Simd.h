// Whole three-byte groups encoded twelve bytes at a time with SSSE3, where the
// processor has it: the same characters as the scalar loop, about twice as fast.
#pragma once

#include <cstddef>
#include <string_view>

namespace linkcoder {

// Encodes whole groups from the `size` bytes at `in` (a multiple of 3) with
// the 64-character `table` into `out`, twelve bytes into sixteen characters at
// a time, as long as sixteen bytes can be read. Returns how many bytes it
// encoded: a multiple of 12, and 0 where the processor lacks SSSE3.
std::size_t EncodeGroupsSimd(const char* in, std::size_t size, std::string_view table, char* out);

}  // namespace linkcoder
