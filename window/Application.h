// What the program tells Qt about itself before it shows a window.
#pragma once

// Names the application "linkcoder", which titles every message box, and
// gives it its version and desktop entry.
void NameApplication();
