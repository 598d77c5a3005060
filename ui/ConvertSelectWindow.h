#pragma once
// "SONG SELECT" before Convert to SMF: the device's songs; "Convert..." (or Escape) goes on only
// for a song that holds data.

#include "SkinnedDialog.h"

class CConvertSelectDlg;
class CEntryList;

namespace ui {

class CConvertSelectDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  CConvertSelectDlg(::CConvertSelectDlg& logic, QWidget* parent);
  CEntryList* List() const { return list_; }

 protected:
  void PaintOverlays(QPainter& painter) override;
  // Escape and every other way of cancelling come here, as "Convert..." does.
  void reject() override;

 private:
  ::CConvertSelectDlg& logic_;
  CEntryList* list_;
};

}  // namespace ui
