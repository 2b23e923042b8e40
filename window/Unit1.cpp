#include "Unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QUrl>

#include "Dialogs.h"
#include "GroupBoxStyle.h"
#include "Placement.h"
#include "link_schemes.h"
#include "ui_Unit1.h"

namespace {

constexpr auto kAuthorAddress = "https://quorvin.example/";

void ShowEncoded(const linkcoder::LinkScheme& scheme, const TMemo& input, TMemo& output) {
  output.SetText(linkcoder::EncodeLink(scheme, input.Text()));
}

void ShowDecoded(const linkcoder::LinkScheme& scheme, const TMemo& input, TMemo& output) {
  const linkcoder::LinkDecodeResult result = linkcoder::DecodeLink(scheme, input.LinkText());
  if (result.status != linkcoder::LinkDecodeStatus::Decoded) {
    ShowMessage(result.message);
    return;
  }
  output.SetText(result.bytes);
}

QPushButton& DecodeButtonFor(const Ui::TForm1& ui, std::string_view link) {
  const linkcoder::LinkScheme* scheme = linkcoder::FindLinkScheme(link);
  if (scheme == &linkcoder::FlashGet) return *ui.Button2;
  if (scheme == &linkcoder::QQXuanfeng) return *ui.Button3;
  return *ui.Button1;
}

}  // namespace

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
  DecodeButtonFor(*ui, ui->Memo1->LinkText()).setFocus();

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

TForm1::~TForm1() = default;

void TForm1::TakeLink(const QString& link) {
  ui->Memo1->ReplaceText(link);
  DecodeButtonFor(*ui, ui->Memo1->LinkText()).setFocus();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // A message box still open stays in front of the window it blocks.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = this;
  front->raise();
  front->activateWindow();
}

void TForm1::Button1Click() { ShowDecoded(linkcoder::Thunder, *ui->Memo1, *ui->Memo2); }
void TForm1::Button2Click() { ShowDecoded(linkcoder::FlashGet, *ui->Memo1, *ui->Memo2); }
void TForm1::Button3Click() { ShowDecoded(linkcoder::QQXuanfeng, *ui->Memo1, *ui->Memo2); }
void TForm1::Button4Click() { ShowEncoded(linkcoder::Thunder, *ui->Memo1, *ui->Memo2); }
void TForm1::Button5Click() { ShowEncoded(linkcoder::FlashGet, *ui->Memo1, *ui->Memo2); }
void TForm1::Button6Click() { ShowEncoded(linkcoder::QQXuanfeng, *ui->Memo1, *ui->Memo2); }

// Ctrl+Z brings the text back.
void TForm1::Memo1Click() { ui->Memo1->ReplaceText({}); }

void TForm1::N1Click() {
  ui->Memo2->setFocus();
  ui->Memo2->copy();  // the user's selection; without one the clipboard stays as it was
}

void TForm1::N2Click() { ui->Memo1->PasteFromClipboard(); }

void TForm1::Label1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kAuthorAddress))); }
