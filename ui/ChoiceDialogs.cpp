/*
 * Builds three fixed-layout question dialogs in dialog units, each with its controls placed in the
 * constructor. The two with radio buttons copy the checked one into choice_ only when OK is
 * pressed, so a cancelled dialog still reports the starting choice, and the caller has to look at
 * the dialog's result first. The warning dialog instead opens a list viewer on top of itself and
 * stays open afterwards.
 */
#include "ChoiceDialogs.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "BulkListDlg.h"
#include "BulkListWindow.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"

namespace {

// A radio button carries two numbers: id is stored as the controlId property, while index is its
// number in the group and so what checkedId() returns. The one-song button, for example, has id
// 102 but gives choice 1.
QRadioButton* AddRadio(QWidget* parent, QButtonGroup* group, int id, int index, const QString& text, QRect dlu) {
  auto* radio = new QRadioButton(text, parent);
  radio->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
  radio->setProperty("controlId", id);
  group->addButton(radio, index);
  return radio;
}

void AddGroupBox(QWidget* parent, int id, const QString& title, QRect dlu) {
  auto* box = new QGroupBox(title, parent);
  box->setGeometry(DluRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
  if (id >= 0) box->setProperty("controlId", id);
  // The radio buttons are siblings of the box, not its children, so it goes to the bottom of the
  // stack where it cannot cover them or take their clicks.
  box->lower();
}

}  // namespace

// Wider than its first layout: the first radio button's text did not fit in it.
CSendChoiceDlg::CSendChoiceDlg(QWidget* parent) : CTemplateDialog(108, 205, 132, {}, parent) {
  AddIcon(-1, 144, QPoint(8, 14));
  AddStatic(1052, kNoticeWillSendBulkData, QRect(45, 15, 143, 20));
  AddGroupBox(this, 1051, kCaptionBulkData, QRect(13, 45, 179, 53));
  group_ = new QButtonGroup(this);
  AddRadio(this, group_, 101, 0, kButtonSendAllData, QRect(21, 57, 167, 10));
  AddRadio(this, group_, 102, 1, kButtonSendOneSong, QRect(21, 69, 100, 10));
  AddRadio(this, group_, 1002, 2, kButtonSendOnePattern, QRect(21, 81, 101, 10));
  group_->button(choice_)->setChecked(true);
  auto* ok = AddButton(1, kButtonOk, QRect(46, 113, 50, 12), true);
  // Drops whatever AddButton connected from this button to the dialog, so that the choice is
  // stored before accept() closes it.
  disconnect(ok, &QPushButton::clicked, this, nullptr);
  connect(ok, &QPushButton::clicked, this, [this] {
    choice_ = group_->checkedId();
    accept();
  });
  AddButton(2, kButtonCancel, QRect(108, 113, 50, 12));
  ok->setFocus();
  CentreOnDesktop(*this);
}

CReplaceWarningDlg::CReplaceWarningDlg(const CAppState& state, QWidget* parent)
    : CTemplateDialog(109, 262, 80, {}, parent), state_(state) {
  AddIcon(-1, 144, QPoint(15, 12));
  AddStatic(113, kQuestionReplaceAllDataShowList, QRect(59, 12, 193, 34));
  auto* dontShow = AddButton(1, kButtonDontShow, QRect(180, 59, 56, 12), true);
  auto* showList = AddButton(104, kButtonShowList, QRect(39, 59, 79, 12));
  AddButton(2, kButtonReturn, QRect(127, 59, 44, 12));
  connect(showList, &QPushButton::clicked, this, [this] {
    ::CBulkListDlg logic(state_);
    // Logic and viewer live only for this click. The viewer is declared second and is therefore
    // destroyed first, while the logic it refers to still exists.
    ui::CBulkListDlg viewer(logic, this);
    if (viewer.IsReady()) viewer.exec();
  });
  dontShow->setFocus();
  CentreOnDesktop(*this);
}

CKqHeaderDlg::CKqHeaderDlg(QWidget* parent) : CTemplateDialog(183, 210, 118, {}, parent) {
  AddIcon(1092, 117, QPoint(7, 13));
  AddStatic(113, kNoticeWillConvertToSmf, QRect(55, 17, 129, 18));
  AddGroupBox(this, -1, kCaptionKqHeader, QRect(47, 51, 119, 36));
  group_ = new QButtonGroup(this);
  AddRadio(this, group_, 350, 0, kButtonAddKqHeader, QRect(59, 63, 74, 8));
  AddRadio(this, group_, 351, 1, kButtonNoKqHeader, QRect(59, 75, 83, 8));
  group_->button(choice_)->setChecked(true);
  auto* ok = AddButton(1, kButtonOk, QRect(50, 97, 50, 12), true);
  // As in the send dialog, the handler below has to be the one that closes, after reading the
  // group.
  disconnect(ok, &QPushButton::clicked, this, nullptr);
  connect(ok, &QPushButton::clicked, this, [this] {
    choice_ = group_->checkedId();
    accept();
  });
  AddButton(2, kButtonCancel, QRect(110, 97, 50, 12));
  ok->setFocus();
  CentreOnDesktop(*this);
}
