#pragma once
// "LUMO8 Control" drawn on its picture: the device's songs or user styles, the selected name, the
// free memory, and the clear buttons; every decision is the dialog logic's.

#include <QPoint>
#include <QRect>

#include "SkinnedDialog.h"

class CControlPanelDlg;
class CEntryList;

namespace ui {

class CControlPanelDlg : public CSkinnedDialog {
  Q_OBJECT

 public:
  CControlPanelDlg(::CControlPanelDlg& logic, QWidget* parent);
  CEntryList* List() const { return list_; }

 protected:
  void PaintOverlays(QPainter& painter) override;

 private:
  void Refresh();

  ::CControlPanelDlg& logic_;
  CEntryList* list_;
};

// The free-memory line of the control panel and the Send-SMF dialog: picture 154 filling the
// display inside the bezel of both backgrounds (so no edge of it shows as a seam), the text inside.
inline constexpr QRect kFreeMemoryDisplay{36, 21, 162, 19};
inline constexpr QPoint kFreeMemoryText{41, 22};
void DrawFreeMemoryLine(QPainter& painter, int32_t freeMemory);

}  // namespace ui
