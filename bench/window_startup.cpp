// linkcoder's start-up, up to its first frame.
#include <QApplication>

#include "Application.h"
#include "FirstFrame.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NameApplication();
  TranslateQtIntoChinese();
  TForm1 form;
  QuitAfterFirstFrame(form);
  form.show();
  return QApplication::exec();
}
