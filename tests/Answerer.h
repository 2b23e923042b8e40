// Answers what a modal action opens (a message box, a popup menu) as a user
// would, from inside the nested event loop that shows it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

// Calls `answer` every few milliseconds, for as long as it lives, until
// `answer` returns true.
class Answerer {
 public:
  explicit Answerer(std::function<bool()> answer);

 private:
  QTimer timer_;
};

struct SeenMessageBox {
  bool shown = false;
  QString text;
  QString detail;  // its informative text
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QString okText;  // the caption of its OK button
  bool applicationModal = false;
  int width = 0;
  Qt::WindowFlags flags;
};

// Records the active message box into `seen` and presses its OK button;
// false while there is none.
bool AnswerMessageBox(SeenMessageBox& seen);

// Records the object name of the open popup menu into `name` and closes it;
// false while there is none.
bool ClosePopup(QString& name);
