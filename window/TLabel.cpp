#include "TLabel.h"

#include <QMouseEvent>
#include <algorithm>

bool TLabel::event(QEvent* event) {
  // Polish comes once the form has set the text and font, before the first show.
  if (event->type() == QEvent::Polish) resize(std::max(width(), sizeHint().width()), height());
  return QLabel::event(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}
