#pragma once
// The Send-SMF dialog drawn on its picture: the file and its size, the free memory, the song slot
// to fill; every decision is the dialog logic's.

#include "SkinnedDialog.h"

class CSmfSendDlg;
class CEntryList;

namespace ui {

class CSmfSendDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  CSmfSendDlg(::CSmfSendDlg& logic, QWidget* parent);
  CEntryList* List() const { return list_; }

 protected:
  void PaintOverlays(QPainter& painter) override;

 private:
  void Refresh();

  ::CSmfSendDlg& logic_;
  CEntryList* list_;
};

}  // namespace ui
