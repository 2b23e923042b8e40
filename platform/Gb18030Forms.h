// The GB18030 forms that the C library's tables write wrongly or not at all:
// every character outside the Basic Multilingual Plane (the library drops the
// tag characters U+E0000..U+E007F without a word), and the 24 private-use
// characters whose forms GB18030-2022 moved, with the 6 CJK characters that
// share their old two-byte forms. With these, every Unicode scalar value has
// one form that reads back as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

// Whether `bytes` start with the shape of a four-byte form: 81..FE 30..39
// 81..FE 30..39. (Two two-byte characters never have it.)
bool IsFourByteForm(std::string_view bytes);

// Appends the form of `point` when it is one of the above and returns true;
// else appends nothing and returns false.
bool AppendGb18030Form(char32_t point, std::string& bytes);

// Reads one of the above forms at the start of `bytes`: appends its character
// as UTF-8 and returns how many bytes it took, or returns 0.
std::size_t ReadGb18030Form(std::string_view bytes, std::string& text);

}  // namespace linkcoder
