/*
 * Builds the main picture's surface and turns presses on it into command ids. The constructor
 * walks one table in which a row gives a button's id, place, two bitmaps and tip, and makes a
 * bitmap button and a label area from it, stored at the same index in both arrays. A click on the
 * label is passed to its button, whose own click reaches OnCommand, so a command has one route
 * whichever of the two was hit.
 */
#include "Lumo8View.h"

#include <QPainter>
#include <QResizeEvent>

#include "BitmapButton.h"
#include "MessageTexts.h"
#include "MidiLight.h"

CLumo8View::CLumo8View(QWidget* parent) : QWidget(parent) {
  setObjectName("view");
  picture_.LoadFromResource(127);
  const struct {
    int id;
    QRect rect;
    int up, pressed;
    const char* tip;
  } buttons[] = {
      {kCmdSaveLumoData, QRect(QPoint(17, 68), QPoint(106, 157)), 130, 131, kTipSaveLumoData},
      {kCmdSendLumoData, QRect(QPoint(17, 123), QPoint(106, 212)), 132, 133, kTipSendLumoData},
      {kCmdConvertToSmf, QRect(QPoint(176, 68), QPoint(265, 157)), 134, 135, kTipConvertToSmf},
      {kCmdSendSmf, QRect(QPoint(176, 123), QPoint(265, 212)), 132, 133, kTipSendSmf},
      {kCmdLumoControl, QRect(QPoint(17, 203), QPoint(106, 302)), 128, 129, kTipLumoControl},
  };
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const auto& b = buttons[i];
    // The button comes before its label, because the label takes its object name and geometry from
    // it. A QRect made of two points includes both: x from 17 to 106 is 90 pixels wide.
    CBitmapButton* button = new CBitmapButton(b.id, b.up, b.pressed, b.rect, this);
    buttons_[i] = button;
    button->setToolTip(b.tip);
    button->setWhatsThis(b.tip);
    connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(id); });
    // The words beside the picture are part of the button: a click on them presses it too.
    auto* label = new CLabelArea(button, this);
    labels_[i] = label;
    label->setToolTip(b.tip);
    label->setWhatsThis(b.tip);
  }
  // Created last, so it is stacked above the buttons and labels.
  light_ = new CMidiLight(this);
}

CLabelArea::CLabelArea(CBitmapButton* button, QWidget* parent) : QAbstractButton(parent), button_(button) {
  setObjectName(button->objectName() + "Label");
  // From beside the picture to the end of its column, as high as the picture.
  setGeometry(QRect(button->geometry().right() + 3, button->y(), kLabelWidth, button->height()));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // setDown changes the look without emitting a signal, so holding the label shows the button
  // pressed but runs nothing. Qt emits released before clicked, so the button is up again when
  // click() starts the command; a press let go outside the label gives no clicked.
  connect(this, &QAbstractButton::pressed, button_, [this] { button_->setDown(true); });
  connect(this, &QAbstractButton::released, button_, [this] { button_->setDown(false); });
  connect(this, &QAbstractButton::clicked, button_, [this] { button_->click(); });
}

void CLumo8View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.Paint(painter, QRect(QPoint(0, 0), picture_.GetSize()));
}

void CLumo8View::resizeEvent(QResizeEvent* event) {
  // Until the first resize clientSize_ is Qt's invalid size, -1 by -1.
  clientSize_ = event->size();
  QWidget::resizeEvent(event);
}
