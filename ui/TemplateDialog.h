#pragma once
// A small fixed dialog laid out in dialog units as its template gives them: grey face, an 8-point
// sans font, statics, icons and push buttons at fixed places, centred on the desktop.

#include <QDialog>
#include <QPoint>
#include <QRect>

class QLabel;
class QPushButton;

// Dialog units to pixels for the 8-point dialog font: 4 units are 6 pixels across, 8 units are
// 13 pixels down.
int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
QRect DluRect(int x, int y, int width, int height);

class CTemplateDialog : public QDialog {
  Q_OBJECT

 public:
  // widthDlu × heightDlu is the client area. A caption gives a titled window; without one the
  // dialog is an untitled popup with a raised frame.
  CTemplateDialog(int templateId, int widthDlu, int heightDlu, const QString& caption, QWidget* parent);

  int TemplateId() const { return templateId_; }
  // The control with this id (statics, buttons, icons, lists carry it as "controlId").
  QWidget* Control(int id) const;

 protected:
  QLabel* AddStatic(int id, const QString& text, QRect dlu, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
  QLabel* AddIcon(int id, int iconId, QPoint dlu);
  // Id 1 accepts and id 2 rejects unless the caller connects its own handling.
  QPushButton* AddButton(int id, const QString& text, QRect dlu, bool isDefault = false);
  void paintEvent(QPaintEvent* event) override;

 private:
  int templateId_;
  bool framed_;
};

// The font of the template dialogs.
QFont DialogFont();
