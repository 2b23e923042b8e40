/*
 * Connects the widgets to form_, which decides what a button press or an arriving link does. Press
 * and TakeLink pass it the text of Memo1 and show its answer in the memos, the focus or a message
 * box. The other slots act on a memo or open an address without asking form_.
 */
#include "Unit1.h"

#include <linkcoder/FormDescription.h>

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QUrl>

#include "Dialogs.h"
#include "FormText.h"
#include "GroupBoxStyle.h"
#include "Placement.h"
#include "TMemo.h"
#include "ui_Unit1.h"

using linkcoder::form::LinkButton;

namespace {

// No input stays distinct from an empty one.
std::optional<std::u16string> TextOf(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return std::u16string(ViewOf(*text));
}

}  // namespace

TForm1::TForm1(const std::optional<QString>& handedOver, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm1>()),
      form_(TextOf(handedOver)) {
  // Creates the widgets that everything below looks up, styles or connects.
  ui->setupUi(this);
  // QWidget::setStyle takes no ownership, so the form owns the one style its boxes share.
  auto* groupBoxStyle = new GroupBoxStyle;
  groupBoxStyle->setParent(this);  // after the boxes, so it outlives them
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(groupBoxStyle);
  if (handedOver) ui->Memo1->StartWith(ToQString(form_.Opening().input));
  PlaceOnScreen(*this, QPoint(linkcoder::form::kWindowLeft, linkcoder::form::kWindowTop));
  ui->Memo1->SetPopupMenu(ui->PopupMenu2);
  ui->Memo2->SetPopupMenu(ui->PopupMenu1);
  ButtonOf(form_.Opening().focus).setFocus();

  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(ui->Memo1, &TMemo::Click, this, &TForm1::Memo1Click);
  connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(ui->N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(ui->Label1, &TLabel::Click, this, &TForm1::Label1Click);
}

// Defined here, where ui_Unit1.h makes Ui::TForm1 complete, as deleting it requires.
TForm1::~TForm1() = default;

QPushButton& TForm1::ButtonOf(LinkButton button) const {
  // Looks the button up by object name and dereferences the result unchecked, so each name from
  // ControlNameOf must belong to a QPushButton in the form.
  return *findChild<QPushButton*>(QLatin1String(linkcoder::form::ControlNameOf(button)));
}

void TForm1::TakeLink(const QString& link) {
  // The view of Memo1's text points into a temporary that ends with this statement.
  const linkcoder::form::Taken taken = form_.Take(ViewOf(ui->Memo1->PlainText()), ViewOf(link));
  // ReplaceText keeps the user's own input for Ctrl+Z, while the old result below is dropped for
  // good.
  ui->Memo1->ReplaceText(ToQString(taken.input));
  ui->Memo2->ShowResult({});
  ButtonOf(taken.focus).setFocus();
  // Clears only the minimised bit, so a maximised or other state is kept.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // A message box still open stays in front of the window it blocks.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = this;
  front->raise();
  front->activateWindow();
}

void TForm1::Press(LinkButton button) {
  const linkcoder::form::Pressed pressed = form_.Press(button, ViewOf(ui->Memo1->PlainText()));
  ui->Memo2->ShowResult(ToQString(pressed.output));
  // The box runs its own event loop until it is closed, so the output is shown first, and TakeLink
  // may run while this call waits.
  if (pressed.message) ShowMessage(*pressed.message);
}

void TForm1::Button1Click() { Press(LinkButton::ThunderDecode); }
void TForm1::Button2Click() { Press(LinkButton::FlashGetDecode); }
void TForm1::Button3Click() { Press(LinkButton::QQXuanfengDecode); }
void TForm1::Button4Click() { Press(LinkButton::ThunderEncode); }
void TForm1::Button5Click() { Press(LinkButton::FlashGetEncode); }
void TForm1::Button6Click() { Press(LinkButton::QQXuanfengEncode); }

// Ctrl+Z brings the text back.
void TForm1::Memo1Click() { ui->Memo1->ReplaceText({}); }

void TForm1::N1Click() { ui->Memo2->CopySelection(); }

void TForm1::N2Click() { ui->Memo1->PasteFromClipboard(); }

void TForm1::Label1Click() {
  QDesktopServices::openUrl(QUrl(ToQString(linkcoder::form::kAuthorAddress)));
}
