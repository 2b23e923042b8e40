// Group boxes as the form was laid out for: the frame line runs through the
// middle of the title, which is inset from the left edge and breaks the line,
// so that controls placed from the top of the box lie inside its frame. The
// rest is drawn by the application's style.
#pragma once

#include <QProxyStyle>

class GroupBoxStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};
