/*
 * Shows the port lists held by the global CPortSetupDlg and gives the user's choice back to it.
 * Data flows from the logic to the window in ShowLists, at the start and after Refresh or Detect,
 * and back in OnOk. Between those points a pick lives in the drop-down lists alone, which is how
 * Cancel can leave the logic untouched.
 */
#include "PortSetupWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "MessageTexts.h"
#include "PortSetupDlg.h"
#include "SkinDrawing.h"

namespace ui {

namespace {

// A closed drop-down list is one line tall; the template's height is that of the open list.
constexpr int kClosedListHeightDlu = 12;

// The height in dlu is not used: the IN list's 39 becomes 12.
QComboBox* MakeList(QWidget* parent, int id, QRect dlu) {
  auto* list = new QComboBox(parent);
  list->setProperty("controlId", id);
  list->setObjectName(QString("list%1").arg(id));
  list->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), kClosedListHeightDlu));
  return list;
}

void Fill(QComboBox* list, const std::vector<std::string>& lines, int selection) {
  list->clear();
  for (const std::string& line : lines) list->addItem(QString::fromLatin1(line.c_str()));
  // Must follow the filling, because Qt selects the first item added to an empty list by itself.
  // An index of -1 leaves nothing selected.
  list->setCurrentIndex(selection);
}

}  // namespace

CPortSetupDlg::CPortSetupDlg(::CPortSetupDlg& logic, QWidget* parent)
    : CTemplateDialog(214, 208, 112, kCaptionPortSetup, parent), logic_(logic) {
  // Both buttons depend on CanDetect, Refresh as well as Detect.
  if (logic_.CanDetect()) {
    connect(AddButton(kRefreshId, kButtonRefresh, QRect(6, 93, 46, 12)), &QPushButton::clicked, this, [this] {
      logic_.Refresh();
      ShowLists();
    });
    connect(AddButton(kDetectId, kButtonDetect, QRect(56, 93, 46, 12)), &QPushButton::clicked, this, [this] {
      logic_.Detect();
      ShowLists();
    });
  }
  auto* ok = AddButton(1, kButtonOk, QRect(106, 93, 46, 12), true);
  // Drops whatever AddButton tied to this click on the window, leaving OnOk to decide when it
  // closes. It has to precede the connect below, which it would otherwise undo too.
  disconnect(ok, &QPushButton::clicked, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &CPortSetupDlg::OnOk);
  AddButton(2, kButtonCancel, QRect(156, 93, 46, 12));
  AddStatic(-1, kCaptionMidiInPort, QRect(35, 8, 76, 8));
  AddStatic(-1, kCaptionMidiOutPort, QRect(35, 42, 68, 8));
  in_ = MakeList(this, 1000, QRect(41, 20, 162, 39));
  out_ = MakeList(this, 1001, QRect(41, 52, 162, 46));
  noPorts_ = AddStatic(kNoPortsId, kMessageNoMidiPorts, QRect(41, 68, 162, 20));
  AddIcon(115, 115, QPoint(5, 6));
  // Needs in_, out_ and noPorts_, so it comes after all three are made.
  ShowLists();
  ok->setFocus();
  CentreOnDesktop(*this);
}

void CPortSetupDlg::ShowLists() {
  Fill(in_, logic_.InLines(), logic_.InSelection());
  Fill(out_, logic_.OutLines(), logic_.OutSelection());
  noPorts_->setVisible(logic_.NoPorts());
}

void CPortSetupDlg::OnOk() {
  // Both selections go in before Ok(), which takes no arguments and so works on what the logic
  // holds. An empty list passes -1.
  logic_.SelectIn(in_->currentIndex());
  logic_.SelectOut(out_->currentIndex());
  logic_.Ok();
  accept();
}

}  // namespace ui
