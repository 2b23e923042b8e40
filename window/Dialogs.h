// The simple modal message box.
#pragma once

#include <string_view>

// Shows `message` (UTF-8) with one OK button and no icon, titled with the
// application's name and centred on the screen, with no button to minimise or
// maximise it; returns when it is closed.
void ShowMessage(std::string_view message);
