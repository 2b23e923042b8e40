// The form's controls (FormDescription.h) as the Win32 face makes them: each
// a child of the window, numbered by its place in the form's list, and placed
// in the window's client area at the display's density.
#pragma once

#include <linkcoder/FormDescription.h>
#include <windows.h>

#include <string_view>

// The control's identifier (the menu items' too), as WM_COMMAND carries it.
int ControlId(std::string_view name);

// The control's rectangle in the window's client area at `dpi`.
RECT PlaceInWindow(const linkcoder::form::Control& control, UINT dpi);

inline LONG Scaled(LONG pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }
