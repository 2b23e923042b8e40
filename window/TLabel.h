// A label that reports a click of the left mouse button and, like the labels
// the form was drawn with, grows to fit its text when the font here is wider.
#pragma once

#include <QLabel>

class TLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Click();

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
