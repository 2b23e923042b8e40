/*
 * Works out where a group box's title, frame and contents lie, and paints from the same
 * rectangles, so layout and drawing agree. The title's height comes from the option's font
 * metrics, and half of it sets the top of the frame. Other controls and options go to the base
 * style.
 */
#include "GroupBoxStyle.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace {

constexpr int kTitleInset = 8;
constexpr int kTitlePadding = 2;  // each side, where the title breaks the line

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr)
    return QProxyStyle::subControlRect(control, option, subControl, widget);
  const int titleHeight = box->fontMetrics.height();
  const QRect title(kTitleInset, 0,
                    box->fontMetrics.horizontalAdvance(box->text) + 2 * kTitlePadding, titleHeight);
  // A title 15 high puts the top of the frame at 7, through the title's middle.
  const QRect frame = box->rect.adjusted(0, titleHeight / 2, 0, 0);
  switch (subControl) {
    case SC_GroupBoxLabel:
      return visualRect(box->direction, box->rect, title);
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxContents:
      // The remainder, not a second half, keeps the odd pixel: 7 + 8 = 15, just below the title.
      return frame.adjusted(2, titleHeight - titleHeight / 2, -2, -2);
    default:
      return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
  painter->save();
  QRegion outside(box->rect);
  // An empty title still has a rectangle 4 wide from its padding, which would leave a gap in the
  // line.
  if (!box->text.isEmpty()) outside -= title;
  painter->setClipRegion(outside);
  // An etched line: a dark one with a light one inside it.
  qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette,
                 true, 1, 0);
  // Until here the title's rectangle is clipped out, so its text has to wait for the restore.
  painter->restore();
  drawItemText(painter, title, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
               box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
}
