// Where the window goes on the screen.
#pragma once

#include <QPoint>
#include <QRect>

// The top-left corner for `window`, moved just as far as it takes to lie
// inside `available` (to its top-left corner when it is bigger).
QPoint FitOnScreen(const QRect& window, const QRect& available);
