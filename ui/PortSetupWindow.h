#pragma once
// "MIDI Port Setup": the system's IN and OUT ports by name; OK hands the choice to the dialog's
// logic, Cancel and the close box change nothing. Refresh lists the ports again, Detect finds the
// pair a LUMO8 answers on; with no port at all the dialog says why.

#include "TemplateDialog.h"

class CPortSetupDlg;
class QComboBox;
class QLabel;

namespace ui {

class CPortSetupDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  CPortSetupDlg(::CPortSetupDlg& logic, QWidget* parent);
  QComboBox* InList() const { return in_; }
  QComboBox* OutList() const { return out_; }
  static constexpr int kRefreshId = 1002;
  static constexpr int kDetectId = 1003;
  static constexpr int kNoPortsId = 1004;

 private:
  void OnOk();
  void ShowLists();

  ::CPortSetupDlg& logic_;
  QComboBox* in_;
  QComboBox* out_;
  QLabel* noPorts_;
};

}  // namespace ui
