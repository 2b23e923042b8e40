// Code page 936 as the C library's iconv has it, in tables made from it at
// build time (tools/make_code_page_tables.cpp): reading or writing a character is
// a look-up, not a call.
#pragma once

#include <cstddef>
#include <string_view>

namespace linkcoder {

class BlockWriter;

// Reads ASCII and code page 936 from the start of `bytes` onto `text` as
// UTF-8, up to the first byte where code page 936 has no character (or the
// end); returns how many bytes it read.
std::size_t ReadCp936Run(std::string_view bytes, BlockWriter& text);

// Writes ASCII and the characters that code page 936 has from the start of
// UTF-8 `text` onto `bytes`, up to the first character that code page 936
// lacks or byte that is not UTF-8 (or the end); returns how many bytes of
// `text` it took.
std::size_t WriteCp936Run(std::string_view text, BlockWriter& bytes);

}  // namespace linkcoder
