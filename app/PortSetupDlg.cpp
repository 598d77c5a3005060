/*
 * Copies the port names into two lists at construction, keeps a checked line number for each list
 * while the user chooses, and turns both into a selection on Ok.
 */
#include "PortSetupDlg.h"

namespace {

// The cast keeps the comparison signed. With 3 lines, 2 stays 2, while 3 and -5 both become -1.
int LineOrNone(int line, const std::vector<std::string>& lines) {
  return line >= 0 && line < static_cast<int>(lines.size()) ? line : -1;
}

}  // namespace

CPortSetupDlg::CPortSetupDlg(const CPortSelection& current, const IPortList& ports) {
  // A port whose query fails still takes its line, so positions stay device numbers.
  for (int32_t d = 0; d < ports.InCount(); ++d) inLines_.push_back(ports.InName(d).value_or(""));
  for (int32_t d = 0; d < ports.OutCount(); ++d) outLines_.push_back(ports.OutName(d).value_or(""));
  inSelection_ = LineOrNone(current.inIndex, inLines_);
  outSelection_ = LineOrNone(current.outIndex, outLines_);
}

void CPortSetupDlg::SelectIn(int line) { inSelection_ = LineOrNone(line, inLines_); }
void CPortSetupDlg::SelectOut(int line) { outSelection_ = LineOrNone(line, outLines_); }

void CPortSetupDlg::Ok() {
  // Without a selection, -1 goes out together with an empty name.
  results_.inIndex = inSelection_;
  results_.inName = inSelection_ >= 0 ? inLines_[inSelection_] : "";
  results_.outIndex = outSelection_;
  results_.outName = outSelection_ >= 0 ? outLines_[outSelection_] : "";
}
