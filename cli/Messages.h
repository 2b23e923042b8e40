// Messages made of the command's texts: printf's formats filled in, and lists
// in the user's language.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Translation.h"

namespace linkcoder::cli {

// printf's `format` filled in, as a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// "a, b or c" and "a, b and c" in the user's language.
std::string AnyOf(std::span<const std::string_view> items);
std::string AllOf(std::span<const std::string_view> items);

}  // namespace linkcoder::cli
