#include "Application.h"

#include <QApplication>

#include "LineText.h"
#include "link_schemes.h"
#include "version.h"

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("linkcoder"));
  QApplication::setApplicationVersion(QStringLiteral(LINKCODER_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("linkcoder"));
}

std::optional<QString> StartingInput(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  if (arguments.size() > 1) return arguments.join(QLatin1Char(' '));
  return QString::fromStdString(
      linkcoder::SpellLinkPrefix(WithLoneSurrogatesReplaced(arguments.front()).toStdString()));
}
