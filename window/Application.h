// What the program tells Qt about itself before it shows a window.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Names the application "linkcoder", which titles every message box, and
// gives it its version and desktop entry.
void NameApplication();

// What the input box starts with for the program's arguments (without the
// program's name): nothing but the prompt without any; one argument as it
// is, with a link prefix in the schemes' own spelling; more than one joined
// by spaces, as they were typed.
std::optional<QString> StartingInput(const QStringList& arguments);
