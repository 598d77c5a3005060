/*
 * Shows the device's entries with their clear and mode buttons, and draws the selected name, free
 * memory and mode icon over the background. Button presses go to a logic object that must outlive
 * the window, and Refresh then copies its new state into the widgets. The free-memory line is a
 * free function, so other windows can draw it too.
 */
#include "ControlPanelWindow.h"

#include <QPainter>
#include <QPushButton>

#include "ControlPanelDlg.h"
#include "DialogTexts.h"
#include "EntryList.h"
#include "SkinDrawing.h"

namespace ui {

void DrawFreeMemoryLine(QPainter& painter, int32_t freeMemory) {
  CDIBitmap display;
  // If picture 154 does not load, the text is still drawn, straight onto the background.
  if (display.LoadFromResource(154)) display.Paint(painter, kFreeMemoryDisplay);
  DrawSharedFontText(painter, kFreeMemoryText.x(), kFreeMemoryText.y(), QString::fromStdString(FreeMemoryText(freeMemory)),
                     QColor(0, 120, 120));
}

CControlPanelDlg::CControlPanelDlg(::CControlPanelDlg& logic, QWidget* parent)
    : CSkinnedDialog(189, 137, kCaptionControlPanel, parent), logic_(logic) {
  list_ = new CEntryList(5, 88, this, 1009);
  list_->ShowModel(logic_.List());
  connect(list_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectEntry(list_->GetCurSel());
    update();
  });
  connect(AddButton(kButtonExit, 213, 330, 310, 355, 1, true), &QPushButton::clicked, this, &QDialog::accept);
  connect(AddButton(logic_.ClearOneLabel(), 25, 300, 145, 325, 3), &QPushButton::clicked, this, [this] {
    logic_.ClearOne();
    Refresh();
  });
  connect(AddButton(logic_.ClearAllLabel(), 155, 300, 310, 325, 1044), &QPushButton::clicked, this, [this] {
    logic_.ClearAll();
    Refresh();
  });
  connect(AddButton(logic_.ModeButtonLabel(), 200, 15, 320, 40, 1043), &QPushButton::clicked, this, [this] {
    logic_.SwitchMode();
    Refresh();
  });
  FitToPicture();
}

// Runs after each clear and mode switch, whatever came of it, because the labels and lines are
// copies that do not follow the logic by themselves. The name plate, memory line and icon need
// only the update(), as PaintOverlays reads them afresh.
void CControlPanelDlg::Refresh() {
  Button(1043)->setText(logic_.ModeButtonLabel());
  Button(3)->setText(logic_.ClearOneLabel());
  Button(1044)->setText(logic_.ClearAllLabel());
  list_->ShowModel(logic_.List());
  update();
}

void CControlPanelDlg::PaintOverlays(QPainter& painter) {
  DrawNamePlate(painter, 47, 50, QString::fromLatin1(logic_.SelectedName().c_str()));
  DrawFreeMemoryLine(painter, logic_.FreeMemory());
  DrawModeIcon(painter, 8, 48, logic_.Mode() == EItemKind::Song ? 0 : 1);
}

}  // namespace ui
