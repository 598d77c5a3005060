#pragma once
// A push button drawn with two pictures: up, and pressed while the mouse holds it.

#include <QAbstractButton>

#include "DIBitmap.h"

class CBitmapButton : public QAbstractButton {
  Q_OBJECT

 public:
  // Placed at the rectangle's top-left corner and sized to the up picture.
  CBitmapButton(int commandId, int upPicture, int pressedPicture, QRect rect, QWidget* parent);
  int CommandId() const { return commandId_; }
  int UpPicture() const { return upId_; }
  int PressedPicture() const { return pressedId_; }
  QSize sizeHint() const override { return up_.GetSize(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int commandId_, upId_, pressedId_;
  CDIBitmap up_, pressed_;
};
