/*
 * Shows one picture in a frameless dialog with a licence line drawn over it, until a left click
 * ends it with result 0.
 */
#include "AboutDlg.h"

#include <QMouseEvent>
#include <QPainter>

#include "MessageTexts.h"
#include "SkinDrawing.h"
#include "TemplateDialog.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog100");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowTitle(kCaptionAbout);
  LoadPictureOrFail(picture_, 109);
  if (!paletteMade_) paletteMade_ = picture_.CreatePalette(palette_) != 0;
  FitClientToPicture(*this, picture_);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.Paint(painter, rect());
  QFont font = DialogFont();
  // Sized in pixels, not points, so screen resolution settings don't change how the line fits the
  // 14-pixel-high LicenceRect.
  font.setPixelSize(10);
  painter.setFont(font);
  painter.setPen(QColor(150, 160, 170));
  painter.drawText(LicenceRect(), Qt::AlignCenter, kNoticeLicence);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) done(0);
  QDialog::mousePressEvent(event);
}
