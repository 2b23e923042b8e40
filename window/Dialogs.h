// The simple modal message box.
#pragma once

#include <linkcoder/Form.h>

// Shows `message` with its detail below it as the box's informative text, one
// OK button and no icon, titled with the application's name and centred on
// the screen, with no button to minimise or maximise it; returns when it is
// closed.
void ShowMessage(const linkcoder::form::Message& message);
