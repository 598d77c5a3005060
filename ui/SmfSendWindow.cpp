/*
 * Connects the song file dialog's controls to its logic object, which holds all the data shown.
 * Each button calls the logic; those that can change its data then run Refresh(), which reloads
 * the list and schedules a paint. The overlays read the logic again on every paint, so no texts
 * are stored here.
 */
#include "SmfSendWindow.h"

#include <QPainter>
#include <QPushButton>

#include "ControlPanelWindow.h"
#include "EntryList.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"
#include "SmfSendDlg.h"

namespace ui {

CSmfSendDlg::CSmfSendDlg(::CSmfSendDlg& logic, QWidget* parent)
    : CSkinnedDialog(111, 157, kCaptionSongSelect, parent), logic_(logic) {
  list_ = new CEntryList(4, 155, this, 1003);
  list_->ShowModel(logic_.List());
  // Connected after the first fill, so a signal sent while filling does not reach SelectSong().
  connect(list_, &CEntryList::selectionChanged, this, [this] {
    logic_.SelectSong(list_->GetCurSel());
    update();
  });
  connect(AddButton(kButtonSendOn, 104, 83, 224, 108, 105, true), &QPushButton::clicked, this, [this] {
    // Draws the window at once, before the send starts; update() would wait until control is back
    // in the event loop.
    repaint();
    logic_.SendSmfSong();
    Refresh();
  });
  connect(AddButton(kButtonLumoControl, 6, 370, 161, 395, 107), &QPushButton::clicked, this, [this] {
    logic_.LumoControl();
    Refresh();
  });
  connect(AddButton(kButtonExit, 221, 370, 321, 395, 1), &QPushButton::clicked, this, &QDialog::accept);
  connect(AddButton(kButtonFileSelect, 204, 9, 324, 34, 1008), &QPushButton::clicked, this, [this] {
    logic_.FileSelect();
    Refresh();
  });
  FitToPicture();
}

void CSmfSendDlg::Refresh() {
  list_->ShowModel(logic_.List());
  update();
}

void CSmfSendDlg::PaintOverlays(QPainter& painter) {
  CDIBitmap plate;
  if (plate.LoadFromResource(136)) plate.Paint(painter, QRect(QPoint(50, 45), plate.GetSize()));
  // The file name is in the local 8-bit encoding, as ChooseFile() returns paths, while the song
  // name below is Latin-1.
  DrawSharedFontText(painter, 50, 45, QString::fromLocal8Bit(logic_.FileName().c_str()), QColor(255, 255, 255));
  DrawSharedFontText(painter, 50, 65, QString::fromStdString(logic_.FileSizeText()), QColor(255, 255, 255));
  DrawFreeMemoryLine(painter, logic_.FreeMemory());
  DrawNamePlate(painter, 45, 120, QString::fromLatin1(logic_.SelectedName().c_str()));
}

}  // namespace ui
