/*
 * Takes the program from its arguments to its exit status. Help and version are answered before a
 * QApplication exists, and a start whose input was handed over returns before building a form.
 */
#include "RunWindow.h"

#include <QApplication>

#include "Application.h"
#include "LinkHandover.h"
#include "Unit1.h"

int RunWindow(int argc, char** argv) {
  if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;
  const std::unique_ptr<QApplication> app = StartApplication(argc, argv);
  NameApplication();
  const std::optional<QString> input = StartingInput(QApplication::arguments().mid(1));
  const std::unique_ptr<LinkServer> server = ServeOrHandOver(input);
  if (server == nullptr) return 0;  // the window already open has the link
  TranslateQtIntoChinese();
  // Declared after app and server, so destroyed before them.
  TForm1 form(input);
  QObject::connect(server.get(), &LinkServer::LinkArrived, &form, &TForm1::TakeLink);
  form.show();
  return QApplication::exec();
}
