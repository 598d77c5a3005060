/*
 * Builds fixed-size dialogs from positions given in dialog units, which are turned into pixels as
 * each control is added. Derived dialogs call the Add functions from their constructors, and the
 * controls become children of the dialog, which deletes them. The ids are stored as a property on
 * the widgets, and the lookup by id searches for that property. An empty caption decides both the
 * window flags and whether the edge is painted by hand.
 */
#include "TemplateDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "DIBitmap.h"
#include "SkinDrawing.h"

// Adding half the divisor rounds to the nearest pixel: 5 units are 7.5 pixels and give (30 + 2) /
// 4 = 8.
int DluToPixelsX(int dlu) { return (dlu * 6 + 2) / 4; }
int DluToPixelsY(int dlu) { return (dlu * 13 + 4) / 8; }
QRect DluRect(int x, int y, int width, int height) {
  const int left = DluToPixelsX(x), top = DluToPixelsY(y);
  // The size is the difference of two converted edges, so rectangles that touch in dialog units
  // also touch in pixels. With x 1 and width 1 the edges are 2 and 3, so the width is 1, where
  // converting it alone would give 2.
  return QRect(left, top, DluToPixelsX(x + width) - left, DluToPixelsY(y + height) - top);
}

QFont DialogFont() {
  // A condensed face keeps the texts within the widths the layouts give them.
  QFont font("DejaVu Sans Condensed");
  font.setStyleHint(QFont::SansSerif);
  // Set in pixels, not points, so the text keeps its proportion to the fixed unit conversion
  // whatever the screen's DPI.
  font.setPixelSize(11);
  return font;
}

CTemplateDialog::CTemplateDialog(int templateId, int widthDlu, int heightDlu, const QString& caption,
                                 QWidget* parent)
    : QDialog(parent), templateId_(templateId), framed_(caption.isEmpty()) {
  setObjectName(QString("dialog%1").arg(templateId));
  if (caption.isEmpty()) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
  }
  setFont(DialogFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, QColor(192, 192, 192));
  face.setColor(QPalette::WindowText, QColor(0, 0, 0));
  face.setColor(QPalette::Button, QColor(192, 192, 192));
  face.setColor(QPalette::ButtonText, QColor(0, 0, 0));
  // The fields inside (radio buttons, lists) too: a dark theme's base on the grey face made them
  // black holes.
  face.setColor(QPalette::Base, QColor(255, 255, 255));
  face.setColor(QPalette::Text, QColor(0, 0, 0));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(DluToPixelsX(widthDlu), DluToPixelsY(heightDlu));
}

QWidget* CTemplateDialog::Control(int id) const {
  for (QWidget* child : findChildren<QWidget*>()) {
    // An absent property reads as 0, so without the validity test a search for id 0 would match
    // widgets that have no id.
    if (child->property("controlId").toInt() == id && child->property("controlId").isValid()) return child;
  }
  return nullptr;
}

QLabel* CTemplateDialog::AddStatic(int id, const QString& text, QRect dlu, Qt::Alignment alignment) {
  auto* label = new QLabel(text, this);
  label->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
  label->setAlignment(alignment);
  label->setWordWrap(true);
  // Texts can hold file names; as plain text, characters such as < are shown and not read as
  // markup.
  label->setTextFormat(Qt::PlainText);
  if (id >= 0) label->setProperty("controlId", id);
  return label;
}

QLabel* CTemplateDialog::AddIcon(int id, int iconId, QPoint dlu) {
  CDIBitmap picture;
  auto* label = new QLabel(this);
  if (picture.LoadIconResource(iconId)) label->setPixmap(picture.PixmapFor(label->devicePixelRatioF()));
  // Only the corner is in dialog units; the icon's place is always 32 by 32 pixels, and stays
  // empty when the picture fails to load.
  label->setGeometry(QRect(QPoint(DluToPixelsX(dlu.x()), DluToPixelsY(dlu.y())), QSize(32, 32)));
  label->setProperty("iconId", iconId);
  if (id >= 0) label->setProperty("controlId", id);
  return label;
}

QPushButton* CTemplateDialog::AddButton(int id, const QString& text, QRect dlu, bool isDefault) {
  auto* button = new QPushButton(text, this);
  button->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
  button->setProperty("controlId", id);
  button->setObjectName(QString("button%1").arg(id));
  // Otherwise a focused button in a dialog would take over as default, and Enter would press it
  // instead of the one chosen here.
  button->setAutoDefault(false);
  button->setDefault(isDefault);
  if (id == 1) connect(button, &QPushButton::clicked, this, &QDialog::accept);
  // A caller that wants another action must disconnect this first, as the transfer notice does for
  // its Cancel.
  if (id == 2) connect(button, &QPushButton::clicked, this, &QDialog::reject);
  return button;
}

void CTemplateDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!framed_) return;
  // The popup's own raised edge, since it has no caption bar to frame it.
  QPainter p(this);
  const QRect r = rect();
  p.setPen(QColor(255, 255, 255));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn after the white lines, so the dark edge takes the shared corners at bottom left and top
  // right.
  p.setPen(QColor(64, 64, 64));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
  p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}
