#include "Application.h"

#include <QApplication>

#include "version.h"

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("linkcoder"));
  QApplication::setApplicationVersion(QStringLiteral(LINKCODER_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("linkcoder"));
}
