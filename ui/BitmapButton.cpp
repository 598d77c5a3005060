/*
 * Loads two pictures once, takes its size from the up one, and picks between them on each paint by
 * whether the button is held down.
 */
#include "BitmapButton.h"

#include <QPainter>

CBitmapButton::CBitmapButton(int commandId, int upPicture, int pressedPicture, QRect rect, QWidget* parent)
    : QAbstractButton(parent), commandId_(commandId), upId_(upPicture), pressedId_(pressedPicture) {
  up_.LoadFromResource(upPicture);
  pressed_.LoadFromResource(pressedPicture);
  setObjectName(QString("button%1").arg(commandId));
  setProperty("commandId", commandId);
  setGeometry(QRect(rect.topLeft(), up_.GetSize()));
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

void CBitmapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const CDIBitmap& picture = isDown() ? pressed_ : up_;
  picture.Paint(painter, QRect(QPoint(0, 0), picture.GetSize()));
  if (hasFocus()) {
    painter.setPen(QPen(QColor(38, 198, 218), 1, Qt::DotLine));
    // drawRect reaches one pixel past the width: at 80 pixels wide the dots run from 2 to 77.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}
