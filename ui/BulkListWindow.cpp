/*
 * Shows one entry list that a mode button switches between songs and the other kind, reading
 * lines, labels and the selected name from a logic object that must outlive the window. How the
 * dialog ends depends on offersSend: with kSend or a rejection when it is set, otherwise accepted.
 */
#include "BulkListWindow.h"

#include <QPainter>
#include <QPushButton>

#include "BulkListDlg.h"
#include "EntryList.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"

namespace ui {

CBulkListDlg::CBulkListDlg(::CBulkListDlg& logic, QWidget* parent, bool offersSend)
    : CSkinnedDialog(107, 113, kCaptionBulkAll, parent), logic_(logic) {
  list_ = new CEntryList(5, 48, this, 1011);
  list_->ShowModel(logic_.List());
  connect(list_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectEntry(list_->GetCurSel());
    update();
  });
  if (offersSend) {
    // kSend is 2, so the caller can tell it from Qt's Rejected (0) and Accepted (1).
    connect(AddButton(kButtonSendFile, 182, 258, 250, 283, 1044, true), &QPushButton::clicked, this,
            [this] { done(kSend); });
    connect(AddButton(kButtonClose, 255, 258, 320, 283, 1), &QPushButton::clicked, this, &QDialog::reject);
  } else {
    connect(AddButton(kButtonReturnFromList, 240, 258, 320, 283, 1, true), &QPushButton::clicked, this,
            &QDialog::accept);
  }
  // The right edge stops short of the next button: 177 before Send at 182, or 220 before Return at
  // 240.
  const int modeRight = offersSend ? 177 : 220;
  connect(AddButton(logic_.ModeButtonLabel(), 100, 258, modeRight, 283, 1043), &QPushButton::clicked, this, [this] {
    logic_.SwitchMode();
    Button(1043)->setText(logic_.ModeButtonLabel());
    list_->ShowModel(logic_.List());
    update();
  });
  FitToPicture();
}

void CBulkListDlg::PaintOverlays(QPainter& painter) {
  DrawNamePlate(painter, 47, 10, QString::fromLatin1(logic_.SelectedName().c_str()));
  DrawModeIcon(painter, 8, 8, logic_.Mode() == EItemKind::Song ? 0 : 1);
}

}  // namespace ui
