/*
 * Watches a widget's events through a filter and schedules the application's quit when a paint
 * arrives.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Quit after the paint has been delivered, not during it.
    if (event->type() == QEvent::Paint)
      QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // The base returns false, so the widget still paints.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void QuitAfterFirstFrame(QWidget& widget) {
  // The widget, as parent, deletes the filter.
  widget.installEventFilter(new FirstFrameWatcher(&widget));
}
