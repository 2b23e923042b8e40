#include "Placement.h"

#include <algorithm>

QPoint FitOnScreen(const QRect& window, const QRect& available) {
  const int x = std::min(window.x(), available.x() + available.width() - window.width());
  const int y = std::min(window.y(), available.y() + available.height() - window.height());
  return {std::max(x, available.x()), std::max(y, available.y())};
}
