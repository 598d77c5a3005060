/*
 * Keeps two lists of port names and a selected line in each, where a line number doubles as the
 * device number. Refresh and Detect rebuild the lists and move the selections; the caller's choice
 * is copied at construction, and only Ok combines it with the selections into results_.
 */
#include "PortSetupDlg.h"

#include "DeviceOperations.h"
#include "FrontEnd.h"
#include "MessageTexts.h"

namespace {

int LineOrNone(int line, const std::vector<std::string>& lines) {
  return line >= 0 && line < static_cast<int>(lines.size()) ? line : -1;
}

int LineNamed(const std::string& name, const std::vector<std::string>& lines) {
  // A failed query leaves an empty line, which an empty name would otherwise match.
  if (name.empty()) return -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

CPortSetupDlg::CPortSetupDlg(const CPortSelection& current, const IPortList& ports)
    : current_(current), ports_(ports) {
  ListPorts();
  inSelection_ = LineOrNone(current.inIndex, inLines_);
  outSelection_ = LineOrNone(current.outIndex, outLines_);
}

CPortSetupDlg::CPortSetupDlg(const CPortSelection& current, const IPortList& ports, IDeviceOperations& device,
                             IFrontEnd& frontEnd)
    : CPortSetupDlg(current, ports) {
  device_ = &device;
  frontEnd_ = &frontEnd;
}

void CPortSetupDlg::ListPorts() {
  inLines_.clear();
  outLines_.clear();
  // A port whose query fails still takes its line, so positions stay device numbers.
  for (int32_t d = 0; d < ports_.InCount(); ++d) inLines_.push_back(ports_.InName(d).value_or(""));
  for (int32_t d = 0; d < ports_.OutCount(); ++d) outLines_.push_back(ports_.OutName(d).value_or(""));
}

void CPortSetupDlg::SelectIn(int line) { inSelection_ = LineOrNone(line, inLines_); }
void CPortSetupDlg::SelectOut(int line) { outSelection_ = LineOrNone(line, outLines_); }

void CPortSetupDlg::Refresh() {
  // Ports come and go between lists, so the selection follows the name, not the line.
  const std::string in = inSelection_ >= 0 ? inLines_[inSelection_] : current_.inName;
  // With nothing selected the stored name is looked for, so a port that was missing is selected
  // once it is listed again.
  const std::string out = outSelection_ >= 0 ? outLines_[outSelection_] : current_.outName;
  ListPorts();
  inSelection_ = LineNamed(in, inLines_);
  outSelection_ = LineNamed(out, outLines_);
}

bool CPortSetupDlg::Detect() {
  Refresh();
  // Without a device frontEnd_ is null too, so this return has to come before its first use.
  if (!device_) return false;
  frontEnd_->SetCursor(CursorKind::Wait);
  const std::optional<CDetectedPorts> found = device_->DetectPorts(ports_);
  frontEnd_->SetCursor(CursorKind::Arrow);
  if (!found) {
    frontEnd_->ShowMessage(Tr(kMessageNoLumo8Answered));
    return false;
  }
  SelectIn(found->inIndex);
  SelectOut(found->outIndex);
  return true;
}

void CPortSetupDlg::Ok() {
  // Starting from the stored choice fills the unselected sides: with IN at -1 and OUT at 2, IN
  // keeps its old name and index, and OUT becomes 2 with the name on that line.
  results_ = current_;
  if (inSelection_ >= 0) {
    results_.inIndex = inSelection_;
    results_.inName = inLines_[inSelection_];
  }
  if (outSelection_ >= 0) {
    results_.outIndex = outSelection_;
    results_.outName = outLines_[outSelection_];
  }
}
