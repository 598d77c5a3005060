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

 private:
  ::CConvertSelectDlg& logic_;
  CEntryList* list_;
};

}  // namespace ui
