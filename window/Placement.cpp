/*
 * Keeps a window and its frame inside the available part of the screen. PlaceOnScreen fits it at
 * once and leaves a FrameWatch behind, which waits for the widget's Show and then its native
 * window's Expose, fits once more and deletes itself.
 */
#include "Placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QPoint FitOnScreen(QPoint place, QSize client, QMargins frame, const QRect& available) {
  const QSize framed = client.grownBy(frame);
  const int x = std::min(place.x(), available.x() + available.width() - framed.width());
  const int y = std::min(place.y(), available.y() + available.height() - framed.height());
  // The left and top limits come last, so they win: 2000 wide on 1920 from 0 gives -80, then 0.
  return {std::max(x, available.x()), std::max(y, available.y())};
}

namespace {

QMargins FrameOf(const QWidget& window) {
  // While no frame is known both rectangles are the same and the margins are 0.
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

void Fit(QWidget& window, QPoint place) {
  const QPoint fitted =
      FitOnScreen(place, window.size(), FrameOf(window), window.screen()->availableGeometry());
  if (fitted != window.pos()) window.move(fitted);
}

// The frame is the window manager's, known only once the window is on the
// screen: then the window is fitted again, once, from where it is.
class FrameWatch : public QObject {
 public:
  explicit FrameWatch(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Expose goes to the native window, not the widget, so the filter is installed there once it
    // exists.
    if (watched == &window_ && event->type() == QEvent::Show && window_.windowHandle() != nullptr) {
      window_.windowHandle()->installEventFilter(this);
    } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
               window_.windowHandle()->isExposed()) {
      window_.windowHandle()->removeEventFilter(this);
      window_.removeEventFilter(this);
      Fit(window_, window_.pos());
      // Not a plain delete: this object's own eventFilter is still running.
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void PlaceOnScreen(QWidget& window, QPoint place) {
  Fit(window, place);
  new FrameWatch(window);
}
