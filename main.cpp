// linkcoder: the window.
#include <QApplication>

#include "Application.h"
#include "Unit1.h"

// Answers a help or version request before the application starts; otherwise opens the form and
// returns the event loop's status.
int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;
  const std::unique_ptr<QApplication> app = StartApplication(argc, argv);
  NameApplication();
  TranslateQtIntoChinese();
  // Declared after `app`, so it is destroyed while the QApplication still exists; mid(1) drops the
  // program name.
  TForm1 form(StartingInput(QApplication::arguments().mid(1)));
  form.show();
  return QApplication::exec();
}
