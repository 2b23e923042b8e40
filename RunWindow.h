// The window's start, by whichever face this build has: window/ (Qt) or
// win32/ (Win32), each in its RunWindow.cpp.
#pragma once

// Runs the window until it is closed and returns the program's status.
int RunWindow(int argc, char** argv);
