#include "Unit1.h"

#include <linkcoder/CodePage.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/link_schemes.h>

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QUrl>
#include <string>

#include "Dialogs.h"
#include "GroupBoxStyle.h"
#include "Placement.h"
#include "TMemo.h"
#include "ui_Unit1.h"

namespace {

constexpr auto kAuthorAddress = "https://quorvin.example/";

// The box's text as the bytes the window works on: code page 936, each line
// break CR LF; for a link, each character that code page 936 lacks one "?".
std::string AddressBytes(const TMemo& box) {
  return linkcoder::AddressToBytes(box.Lines(), linkcoder::Charset::Cp936).data;
}
std::string LinkBytes(const QString& text) {
  return linkcoder::LinkToBytes(TMemo::LinesOf(text), linkcoder::Charset::Cp936);
}

}  // namespace

struct TForm1::ButtonAction {
  QPushButton* Ui::TForm1::*button;
  void (TForm1::*handler)();
  const linkcoder::LinkScheme& scheme;
  bool decodes;  // else it encodes
};

const TForm1::ButtonAction TForm1::kButtons[6] = {
    {&Ui::TForm1::Button1, &TForm1::Button1Click, linkcoder::Thunder, true},
    {&Ui::TForm1::Button2, &TForm1::Button2Click, linkcoder::FlashGet, true},
    {&Ui::TForm1::Button3, &TForm1::Button3Click, linkcoder::QQXuanfeng, true},
    {&Ui::TForm1::Button4, &TForm1::Button4Click, linkcoder::Thunder, false},
    {&Ui::TForm1::Button5, &TForm1::Button5Click, linkcoder::FlashGet, false},
    {&Ui::TForm1::Button6, &TForm1::Button6Click, linkcoder::QQXuanfeng, false},
};

TForm1::TForm1(const std::optional<QString>& input, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm1>()) {
  ui->setupUi(this);
  auto* groupBoxStyle = new GroupBoxStyle;
  groupBoxStyle->setParent(this);  // after the boxes, so it outlives them
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(groupBoxStyle);
  if (input) ui->Memo1->StartWith(*input);
  PlaceOnScreen(*this, QPoint(372, 342));
  ui->Memo1->SetPopupMenu(ui->PopupMenu2);
  ui->Memo2->SetPopupMenu(ui->PopupMenu1);
  DecodeButtonFor(ui->Memo1->PlainText()).setFocus();

  for (const ButtonAction& action : kButtons) {
    connect((*ui).*action.button, &QPushButton::clicked, this, action.handler);
  }
  connect(ui->Memo1, &TMemo::Click, this, &TForm1::Memo1Click);
  connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(ui->N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(ui->Label1, &TLabel::Click, this, &TForm1::Label1Click);
}

TForm1::~TForm1() = default;

void TForm1::TakeLink(const QString& link) {
  ui->Memo1->ReplaceText(link);
  DecodeButtonFor(ui->Memo1->PlainText()).setFocus();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // A message box still open stays in front of the window it blocks.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = this;
  front->raise();
  front->activateWindow();
}

QPushButton& TForm1::DecodeButtonFor(const QString& text) const {
  const linkcoder::LinkScheme* scheme = linkcoder::FindLinkScheme(LinkBytes(text));
  for (const ButtonAction& action : kButtons) {
    if (action.decodes && &action.scheme == scheme) return *((*ui).*action.button);
  }
  return *ui->Button1;
}

void TForm1::Press(const ButtonAction& action) {
  if (!action.decodes) {
    ui->Memo2->ShowResult(QString::fromStdString(
        linkcoder::ResultText(linkcoder::EncodeLink(action.scheme, AddressBytes(*ui->Memo1)))));
    return;
  }
  const linkcoder::LinkDecodeResult result =
      linkcoder::DecodeLink(action.scheme, LinkBytes(ui->Memo1->PlainText()));
  if (result.status != linkcoder::LinkDecodeStatus::Decoded) {
    ShowMessage(result.message);  // the output box keeps its text
    return;
  }
  ui->Memo2->ShowResult(QString::fromStdString(linkcoder::ResultText(result.bytes)));
}

void TForm1::Button1Click() { Press(kButtons[0]); }
void TForm1::Button2Click() { Press(kButtons[1]); }
void TForm1::Button3Click() { Press(kButtons[2]); }
void TForm1::Button4Click() { Press(kButtons[3]); }
void TForm1::Button5Click() { Press(kButtons[4]); }
void TForm1::Button6Click() { Press(kButtons[5]); }

// Ctrl+Z brings the text back.
void TForm1::Memo1Click() { ui->Memo1->ReplaceText({}); }

void TForm1::N1Click() {
  ui->Memo2->setFocus();
  ui->Memo2->copy();  // the user's selection; without one the clipboard stays as it was
}

void TForm1::N2Click() { ui->Memo1->PasteFromClipboard(); }

void TForm1::Label1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kAuthorAddress))); }
