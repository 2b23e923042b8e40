/*
 * Polls from a timer for the modal box or popup that a blocking call has opened, records what it
 * shows and dismisses it so that the call can return.
 */
#include "Answerer.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>

Answerer::Answerer(std::function<bool()> answer) {
  QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
    if (answer()) timer_.stop();
  });
  timer_.start(10);
}

bool AnswerMessageBox(SeenMessageBox& seen) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return false;
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  // All is read before the click, which closes the box and may let its owner destroy it.
  seen = {true,
          box->text(),
          box->informativeText(),
          box->windowTitle(),
          box->icon(),
          box->standardButtons(),
          ok->text(),
          box->windowModality() == Qt::ApplicationModal,
          box->width(),
          box->windowFlags()};
  ok->click();
  return true;
}

bool ClosePopup(QString& name) {
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (popup == nullptr) return false;
  name = popup->objectName();
  popup->close();
  return true;
}
