#pragma once
// "LUMO8 BULK ALL": the bulk file's songs and user styles, to look at before sending.

#include "SkinnedDialog.h"

class CBulkListDlg;
class CEntryList;

namespace ui {

class CBulkListDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  CBulkListDlg(::CBulkListDlg& logic, QWidget* parent);
  CEntryList* List() const { return list_; }

 protected:
  void PaintOverlays(QPainter& painter) override;

 private:
  ::CBulkListDlg& logic_;
  CEntryList* list_;
};

}  // namespace ui
