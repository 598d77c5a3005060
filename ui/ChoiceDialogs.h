#pragma once
// The small question dialogs of the commands: what to send, the replace warning, and the KQ
// voice data header.

#include <QButtonGroup>

#include "AppFrontEnd.h"
#include "TemplateDialog.h"

struct CAppState;

// "Will send the LUMO bulk data to LUMO8." with ALL / One Song / One Pattern; Cancel and Escape
// send nothing.
class CSendChoiceDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  explicit CSendChoiceDlg(QWidget* parent);
  int Choice() const { return choice_; }
  QButtonGroup* Group() const { return group_; }

 private:
  QButtonGroup* group_;
  int choice_ = 0;
};

// "All data stored in LUMO8 will be replaced…": "Don't show" goes on, "Return" goes back, "Show
// list" shows the file's lists and leaves the warning open.
class CReplaceWarningDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  CReplaceWarningDlg(const CAppState& state, QWidget* parent);

 private:
  const CAppState& state_;
};

// "Will convert to SMF." with Add / Don't add; only OK stores the choice and goes on. Cancel,
// Escape and the close box end the conversion.
class CKqHeaderDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  explicit CKqHeaderDlg(QWidget* parent);
  int Choice() const { return choice_; }
  QButtonGroup* Group() const { return group_; }

 private:
  QButtonGroup* group_;
  int choice_ = 0;
};
