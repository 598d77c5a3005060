/*
 * Shows the MIDI port choice as two drop-down lists filled from the logic object. The lists hold
 * the user's picks while the window is open; on OK they go to the logic in one step, and then the
 * dialog ends as accepted. The logic is held by reference and must outlive the window.
 */
#include "PortSetupWindow.h"

#include <QComboBox>
#include <QPushButton>

#include "MessageTexts.h"
#include "PortSetupDlg.h"
#include "SkinDrawing.h"

namespace ui {

namespace {

// A closed drop-down list is one line tall; the template's height is that of the open list.
constexpr int kClosedListHeightDlu = 12;

QComboBox* MakeList(QWidget* parent, int id, QRect dlu, const std::vector<std::string>& lines, int selection) {
  auto* list = new QComboBox(parent);
  list->setProperty("controlId", id);
  list->setObjectName(QString("list%1").arg(id));
  // Only the list's left, top and width come from the caller; the height passed in is not used.
  list->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), kClosedListHeightDlu));
  for (const std::string& line : lines) list->addItem(QString::fromLatin1(line.c_str()));
  list->setCurrentIndex(selection);
  return list;
}

}  // namespace

CPortSetupDlg::CPortSetupDlg(::CPortSetupDlg& logic, QWidget* parent)
    : CTemplateDialog(214, 208, 100, kCaptionPortSetup, parent), logic_(logic) {
  auto* ok = AddButton(1, kButtonOk, QRect(66, 81, 50, 12), true);
  // AddButton() has already tied id 1 to accept(). That link is cut so that the dialog is accepted
  // once, by OnOk(), after the choice is stored.
  disconnect(ok, &QPushButton::clicked, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &CPortSetupDlg::OnOk);
  AddButton(2, kButtonCancel, QRect(122, 81, 50, 12));
  AddStatic(-1, kCaptionMidiInPort, QRect(35, 8, 76, 8));
  AddStatic(-1, kCaptionMidiOutPort, QRect(35, 42, 68, 8));
  in_ = MakeList(this, 1000, QRect(41, 20, 162, 39), logic.InLines(), logic.InSelection());
  out_ = MakeList(this, 1001, QRect(41, 52, 162, 46), logic.OutLines(), logic.OutSelection());
  AddIcon(115, 115, QPoint(5, 6));
  ok->setFocus();
  CentreOnDesktop(*this);
}

void CPortSetupDlg::OnOk() {
  // A list without entries gives index -1, which is passed on as it is.
  logic_.SelectIn(in_->currentIndex());
  logic_.SelectOut(out_->currentIndex());
  logic_.Ok();
  accept();
}

}  // namespace ui
