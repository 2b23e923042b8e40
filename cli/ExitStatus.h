// What linkcoder-cli exits with.
#pragma once

namespace linkcoder::cli {

enum ExitStatus : int { kSuccess = 0, kDecodeFailed = 1, kUsageError = 2, kStreamFailed = 3 };

}  // namespace linkcoder::cli
