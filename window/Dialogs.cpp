#include "Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include "FormText.h"

namespace {

// Room in a title bar beyond the title: the window manager's icon and buttons.
constexpr int kTitleBarRoom = 160;

// Qt's labels take each LF for a line break, and show a CR before one as a space.
QString LabelText(std::u16string_view text) {
  return ToQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Wide enough that a window manager shows the whole title, in a title font
// that may be bolder and larger than the application's.
void FitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const int titleWidth = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) * 3 / 2;
  grid->addItem(new QSpacerItem(titleWidth + kTitleBarRoom, 0, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void ShowMessage(const linkcoder::form::Message& message) {
  // No parent: a parentless dialog is centred on the screen, not on the window.
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), LabelText(message.text),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(LabelText(message.detail));
  // The detail quotes what was found, "<" too: never markup.
  if (auto* detail = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    detail->setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // A title bar with the window menu and a close button, and no button to minimise or maximise.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  FitTitle(box);
  box.exec();
}
