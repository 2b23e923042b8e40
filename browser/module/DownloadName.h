// The name a file is saved under through the browsers' downloads API.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder::browser {

// `fileName` (as FileNameOf gives it) made safe by SafeFileName, then as both
// Chromium and Firefox take it: each of " * : < > ? | % and each control
// character as "_", and no white space, "." or "~" at either end (Chromium
// refuses "~a.zip" and a trailing space as "Invalid filename", Firefox ".a"
// and "a."; Firefox turns "%" into "_" itself). Empty when nothing is left:
// the browser names the file.
std::string DownloadName(std::string_view fileName);

}  // namespace linkcoder::browser
