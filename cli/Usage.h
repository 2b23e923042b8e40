// The usage text that --help prints, made from the option table.
#pragma once

#include <string>
#include <vector>

namespace linkcoder::cli {

// In the user's language (UTF-8), no line wider than kUsageColumns columns.
std::string UsageText();

// The forms of the command line, one an entry, as the usage text starts
// with them: "linkcoder-cli encode --scheme SCHEME [--charset CHARSET] [TEXT...]".
std::vector<std::string> UsageForms();

inline constexpr int kUsageColumns = 79;

}  // namespace linkcoder::cli
