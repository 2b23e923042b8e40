#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessage(std::string_view message) {
  // No parent: a parentless dialog is centred on the screen, not on the window.
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
