// What the program tells Qt about itself before it shows a window.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Names the application "linkcoder", which titles every message box, and
// gives it its version and desktop entry.
void NameApplication();

// Qt's own texts (the message box's 确定) in Simplified Chinese, as the rest of
// the window is, whatever the locale.
void TranslateQtIntoChinese();

// What the input box starts with for the program's arguments (without the
// program's name), as linkcoder::form::HandedOverText makes it.
std::optional<QString> StartingInput(const QStringList& arguments);

// For --help and --version (and their short forms): prints the usage or the
// version and gives the exit status 0, whatever Qt's own options ("-style
// Fusion", "-reverse") stand beside them; nothing for any other command line.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

// The application, or, when there is no display to open a window on, a
// one-line message that names linkcoder-cli and the exit status 1.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);
