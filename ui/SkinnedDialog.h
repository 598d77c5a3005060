#pragma once
// A dialog drawn on a background picture: the client area is the picture, controls sit at pixel
// positions on it, overlays (name plates, mode icon, texts) are painted over it.

#include <QDialog>

#include "DIBitmap.h"

class QPushButton;

class CSkinnedDialog : public QDialog {
  Q_OBJECT

 public:
  // Fails (IsReady() false) when the picture cannot be loaded; such a dialog must not be shown.
  CSkinnedDialog(int templateId, int pictureId, const QString& caption, QWidget* parent);
  bool IsReady() const { return background_.IsLoaded(); }
  QPushButton* Button(int id) const;

 protected:
  QPushButton* AddButton(const QString& text, int left, int top, int right, int bottom, int id,
                         bool isDefault = false);
  // The overlays, drawn after the background on every paint.
  virtual void PaintOverlays(QPainter&) {}
  void paintEvent(QPaintEvent* event) override;
  // Places the dialog once its controls exist.
  void FitToPicture();

  CDIBitmap background_;
};
