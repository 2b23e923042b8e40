// The program's one window, the Qt face of the form (linkcoder::form::Form):
// it lays out the input box, the output box, the six link buttons, the
// editing aids and the author label, and passes the user's actions on.
#pragma once

#include <linkcoder/Form.h>

// moc cannot parse the coder's concepts, and needs nothing of them.
#ifndef Q_MOC_RUN
#include <linkcoder/CoderMIME.h>
#endif

#include <QWidget>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `handedOver`, when given, takes the place of the prompt in the input box.
  // The focus starts on the decode button of its first link's scheme, so that
  // Return decodes it; else on 迅雷解密.
  explicit TForm1(const std::optional<QString>& handedOver = std::nullopt,
                  QWidget* parent = nullptr);
  ~TForm1() override;

 public slots:
  // A link that a later start of the program hands over: the form puts it
  // into the input box as an edit (Ctrl+Z takes it back), the output box
  // empties, the window comes to the front, and the focus goes to the decode
  // button of the first link waiting.
  void TakeLink(const QString& link);

 private slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Memo1Click();
  void N1Click();
  void N2Click();
  void Label1Click();

 private:
  void Press(linkcoder::form::LinkButton button);
  QPushButton& ButtonOf(linkcoder::form::LinkButton button) const;

  std::unique_ptr<Ui::TForm1> ui;
  linkcoder::TEncoderMIME EncoderMIME1;
  linkcoder::TDecoderMIME DecoderMIME1;
  linkcoder::form::Form form_;
};
