// The usage text that --help prints, made from the option table.
#pragma once

#include <string>

namespace linkcoder::cli {

// In the user's language (UTF-8), no line wider than kUsageColumns columns.
std::string UsageText();

inline constexpr int kUsageColumns = 79;

}  // namespace linkcoder::cli
