#include "Lumo8View.h"

#include <QPainter>
#include <QResizeEvent>

#include "BitmapButton.h"
#include "MidiLight.h"

CLumo8View::CLumo8View(QWidget* parent) : QWidget(parent) {
  setObjectName("view");
  picture_.LoadFromResource(127);
  const struct {
    int id;
    QRect rect;
    int up, pressed;
  } buttons[] = {
      {kCmdSaveLumoData, QRect(QPoint(17, 68), QPoint(106, 157)), 130, 131},
      {kCmdSendLumoData, QRect(QPoint(17, 123), QPoint(106, 212)), 132, 133},
      {kCmdConvertToSmf, QRect(QPoint(176, 68), QPoint(265, 157)), 134, 135},
      {kCmdSendSmf, QRect(QPoint(176, 123), QPoint(265, 212)), 132, 133},
      {kCmdLumoControl, QRect(QPoint(17, 203), QPoint(106, 302)), 128, 129},
  };
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const auto& b = buttons[i];
    buttons_[i] = new CBitmapButton(b.id, b.up, b.pressed, b.rect, this);
    connect(buttons_[i], &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(id); });
  }
  light_ = new CMidiLight(this);
}

void CLumo8View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.Paint(painter, QRect(QPoint(0, 0), picture_.GetSize()));
}

void CLumo8View::resizeEvent(QResizeEvent* event) {
  clientSize_ = event->size();
  QWidget::resizeEvent(event);
}
