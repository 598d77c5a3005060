#pragma once
// "LUMO BULK SONG" / "LUMO BULK PATTERN": the file's entries on the left, the device's on the
// right, and the send button between them.

#include "SkinnedDialog.h"

class CBulkItemSendDlg;
class CEntryList;

namespace ui {

class CBulkItemSendDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  CBulkItemSendDlg(::CBulkItemSendDlg& logic, QWidget* parent);
  CEntryList* SourceList() const { return source_; }
  CEntryList* DestinationList() const { return destination_; }

 protected:
  void PaintOverlays(QPainter& painter) override;

 private:
  void ShowPreview();

  ::CBulkItemSendDlg& logic_;
  CEntryList* source_;
  CEntryList* destination_;
};

}  // namespace ui
