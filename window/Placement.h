// Where the window goes on the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner of the frame of a window meant to be at `place`, its
// `client` area inside the window manager's `frame`: moved just as far as it
// takes for the whole frame to lie inside `available` (to its top-left corner
// when it is bigger).
QPoint FitOnScreen(QPoint place, QSize client, QMargins frame, const QRect& available);

// Places `window` at `place` as FitOnScreen does, counting the window
// manager's frame once the window is on the screen and its frame is known.
void PlaceOnScreen(QWidget& window, QPoint place);
