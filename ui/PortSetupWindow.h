#pragma once
// "MIDI Port Setup": the system's IN and OUT ports by name; OK hands the choice to the dialog's
// logic, Cancel and the close box change nothing.

#include "TemplateDialog.h"

class CPortSetupDlg;
class QComboBox;

namespace ui {

class CPortSetupDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  CPortSetupDlg(::CPortSetupDlg& logic, QWidget* parent);
  QComboBox* InList() const { return in_; }
  QComboBox* OutList() const { return out_; }

 private:
  void OnOk();

  ::CPortSetupDlg& logic_;
  QComboBox* in_;
  QComboBox* out_;
};

}  // namespace ui
