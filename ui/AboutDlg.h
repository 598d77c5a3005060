#pragma once
// The program's picture: the About box, and the splash while the program starts. A click
// anywhere closes it.

#include <QDialog>

#include "DIBitmap.h"

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  bool IsReady() const { return picture_.IsLoaded(); }
  bool PaletteMade() const { return paletteMade_; }
  // Where the licence line is drawn, between the picture's last texts.
  static QRect LicenceRect() { return {20, 297, 302, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CDIBitmap picture_;
  CPalette palette_;
  bool paletteMade_ = false;
};
