// The program's one window: input box, output box, the six link buttons, the
// editing aids and the author label.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "CoderMIME.h"

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `input`, when given, takes the place of the prompt in the input box. The
  // focus starts on the decode button of the input's scheme, as decoding
  // without a scheme finds it, so that Return decodes it; else on 迅雷解密.
  explicit TForm1(const std::optional<QString>& input = std::nullopt, QWidget* parent = nullptr);
  ~TForm1() override;

 public slots:
  // A link that a later start of the program hands over: it goes into the
  // input box as an edit (Ctrl+Z brings back what it replaced), the window
  // comes to the front, and the focus goes to the decode button of its scheme.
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
  // What one of the six link buttons does: which scheme, which way.
  struct ButtonAction;
  static const ButtonAction kButtons[6];
  void Press(const ButtonAction& action);
  // The decode button of the scheme that `text` starts with, else 迅雷解密.
  class QPushButton& DecodeButtonFor(const QString& text) const;

  std::unique_ptr<Ui::TForm1> ui;
  linkcoder::TEncoderMIME EncoderMIME1;
  linkcoder::TDecoderMIME DecoderMIME1;
};
