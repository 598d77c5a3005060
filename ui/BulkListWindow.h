#pragma once
// "LUMO8 BULK ALL": the bulk file's songs and user styles, to look at before sending.

#include "SkinnedDialog.h"

class CBulkListDlg;
class CEntryList;

namespace ui {

class CBulkListDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  // With `offersSend` (a file opened from the desktop) it has "Send..." (ends with kSend) and
  // Close instead of Return.
  CBulkListDlg(::CBulkListDlg& logic, QWidget* parent, bool offersSend = false);
  static constexpr int kSend = 2;
  CEntryList* List() const { return list_; }

 protected:
  void PaintOverlays(QPainter& painter) override;

 private:
  ::CBulkListDlg& logic_;
  CEntryList* list_;
};

}  // namespace ui
