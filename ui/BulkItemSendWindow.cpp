/*
 * Puts two entry lists side by side and leaves the decisions to a logic object held by reference,
 * which must outlive the window. A click in a list goes to that object as a new selection, and the
 * repaint that follows reads the selected names back from it. Sending also goes through it, after
 * which the destination list is filled again.
 */
#include "BulkItemSendWindow.h"

#include <QPainter>
#include <QPushButton>

#include "BulkItemSendDlg.h"
#include "MessageTexts.h"
#include "ShownNumber.h"
#include "SongPictureDlg.h"
#include "EntryList.h"
#include "SkinDrawing.h"

namespace ui {

namespace {

bool IsSongs(const ::CBulkItemSendDlg& logic) { return logic.Kind() == EntryKind::Songs; }

}  // namespace

// The leading :: picks the global logic class, since inside this namespace the plain name means
// the window. The base class is built before logic_ is bound, so its arguments read the parameter.
CBulkItemSendDlg::CBulkItemSendDlg(::CBulkItemSendDlg& logic, QWidget* parent)
    : CSkinnedDialog(IsSongs(logic) ? 182 : 219, IsSongs(logic) ? 114 : 123,
                     IsSongs(logic) ? kCaptionBulkSong : kCaptionBulkPattern, parent),
      logic_(logic) {
  destination_ = new CEntryList(320, 48, this, 1003);
  destination_->ShowModel(logic_.DestinationList());
  source_ = new CEntryList(0, 48, this, 1009);
  source_->ShowModel(logic_.SourceList());
  connect(destination_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectDestination(destination_->GetCurSel());
    update();
  });
  connect(source_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectSource(source_->GetCurSel());
    update();
  });
  connect(AddButton(kButtonExit, 400, 258, 480, 283, 1, true), &QPushButton::clicked, this, &QDialog::accept);
  connect(AddButton(logic_.SendButtonLabel(), 270, 258, 390, 283, 300), &QPushButton::clicked, this, [this] {
    // repaint() draws before Send starts, whereas update() would only queue the paint for the
    // event loop.
    repaint();
    logic_.Send();
    destination_->ShowModel(logic_.DestinationList());
    update();
  });
  if (IsSongs(logic_)) {
    // Beside Exit, where the dialog's picture has room and the other buttons stay where they were.
    connect(AddButton(kButtonPreview, 486, 258, 562, 283, 301), &QPushButton::clicked, this, [this] { ShowPreview(); });
  }
  FitToPicture();
}

void CBulkItemSendDlg::ShowPreview() {
  CSongNotes notes;
  if (!logic_.SourceSongNotes(notes)) return;  // it said why
  // The notes stay in this stack frame until exec() returns, so they outlast the picture dialog.
  CSongPictureDlg picture(notes, QString::fromStdString(Format(kCaptionSong, {{"number", ShownNumber(logic_.SourceIndex())}})), this);
  picture.exec();
}

void CBulkItemSendDlg::PaintOverlays(QPainter& painter) {
  DrawNamePlate(painter, 375, 10, QString::fromLatin1(logic_.DestinationName().c_str()));
  DrawNamePlate(painter, 47, 10, QString::fromLatin1(logic_.SourceName().c_str()));
  logic_.Paint();
}

}  // namespace ui
