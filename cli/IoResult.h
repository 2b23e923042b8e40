// What a read or a write on a descriptor did: the system layer's calls report
// their failures this way, and their callers say what failed.
#pragma once

#include <cstddef>
#include <system_error>

namespace linkcoder::cli {

struct IoResult {
  std::size_t count = 0;  // bytes read or written
  std::error_code error;  // none when it worked
};

}  // namespace linkcoder::cli
