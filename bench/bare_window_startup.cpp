// The baseline: a bare Qt program that shows one empty widget, up to its first frame.
#include <QApplication>
#include <QWidget>

#include "FirstFrame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget widget;
  QuitAfterFirstFrame(widget);
  widget.show();
  return QApplication::exec();
}
