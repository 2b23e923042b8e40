// Ends the event loop once a widget has painted its first frame, so that a
// program's start-up can be timed from the outside.
#pragma once

class QWidget;

void QuitAfterFirstFrame(QWidget& widget);
