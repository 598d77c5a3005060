#include "ConvertSelectWindow.h"

#include <QPainter>
#include <QPushButton>

#include "ConvertSelectDlg.h"
#include "EntryList.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"

namespace ui {

CConvertSelectDlg::CConvertSelectDlg(::CConvertSelectDlg& logic, QWidget* parent)
    : CSkinnedDialog(110, 113, kCaptionSongSelect, parent), logic_(logic) {
  list_ = new CEntryList(5, 48, this, 1003);
  list_->ShowModel(logic_.List());
  connect(list_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectEntry(list_->GetCurSel());
    update();
  });
  connect(AddButton(kButtonConvert, 100, 258, 220, 283, 2, true), &QPushButton::clicked, this, [this] {
    if (logic_.Convert()) accept();
  });
  // Exit, like Escape and the close box, ends it without a conversion.
  connect(AddButton(kButtonExit, 240, 258, 320, 283, 1), &QPushButton::clicked, this, &QDialog::reject);
  FitToPicture();
}

// The plate is drawn on every paint too, so a repaint does not leave it blank.
void CConvertSelectDlg::PaintOverlays(QPainter& painter) {
  DrawNamePlate(painter, 47, 10, QString::fromLatin1(logic_.SelectedName().c_str()));
}

}  // namespace ui
