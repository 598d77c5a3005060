/*
 * Forms the base of dialogs whose surface is one picture. The constructor loads the picture; a
 * subclass then adds its controls and calls FitToPicture() last. Each paint draws the picture
 * first and then calls the subclass's overlays with the same painter, so overlays must not open a
 * second one on the dialog.
 */
#include "SkinnedDialog.h"

#include <QPainter>
#include <QPushButton>

#include "SkinDrawing.h"

CSkinnedDialog::CSkinnedDialog(int templateId, int pictureId, const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString("dialog%1").arg(templateId));
  // A caption and a modal frame; no system menu and no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(caption);
  LoadPictureOrFail(background_, pictureId);
}

QPushButton* CSkinnedDialog::Button(int id) const {
  for (auto* button : findChildren<QPushButton*>())
    if (button->property("commandId").toInt() == id) return button;
  return nullptr;
}

QPushButton* CSkinnedDialog::AddButton(const QString& text, int left, int top, int right, int bottom, int id,
                                       bool isDefault) {
  return CreateSkinButton(this, text, left, top, right, bottom, id, isDefault);
}

void CSkinnedDialog::FitToPicture() { FitClientToPicture(*this, background_); }

void CSkinnedDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  background_.Paint(painter, rect());
  PaintOverlays(painter);
}
