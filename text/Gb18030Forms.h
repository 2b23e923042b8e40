// The GB18030 forms of what code page 936 lacks, of two bytes or four: the
// Basic Multilingual Plane's from tables made at build time from the C
// library's GB18030 (tools/make_code_page_tables.cpp), the other planes' by
// arithmetic. Two things are taken otherwise than the C library has them: it
// drops the tag characters U+E0000..U+E007F without a word, and it lacks the
// 24 private-use characters whose forms GB18030-2022 moved (and gives 6 of
// their old two-byte forms to CJK characters that have four-byte forms of
// their own). With these, every Unicode scalar value has one form that reads
// back as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

// Appends the form of `point`, a character that code page 936 lacks, and
// returns true; or appends nothing and returns false when it has none.
bool AppendGb18030Form(char32_t point, std::string& bytes);

// Reads one form at the start of `bytes`, where code page 936 reads none:
// appends its character as UTF-8 and returns how many bytes it took, or
// returns 0.
std::size_t ReadGb18030Form(std::string_view bytes, std::string& text);

}  // namespace linkcoder
