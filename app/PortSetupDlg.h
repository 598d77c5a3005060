#pragma once
// "MIDI Port Setup": pick the IN and OUT ports by name from the system's lists.

#include <string>
#include <vector>

#include "AppState.h"
#include "PortList.h"

class IDeviceOperations;
class IFrontEnd;

class CPortSetupDlg {
 public:
  // Lists every port (a line's position is its device number) and selects the current choice.
  CPortSetupDlg(const CPortSelection& current, const IPortList& ports);
  // The same with Refresh and Detect, which search the ports through `device` and say through
  // `frontEnd` when no LUMO8 answered.
  CPortSetupDlg(const CPortSelection& current, const IPortList& ports, IDeviceOperations& device, IFrontEnd& frontEnd);

  const std::vector<std::string>& InLines() const { return inLines_; }
  const std::vector<std::string>& OutLines() const { return outLines_; }
  int InSelection() const { return inSelection_; }
  int OutSelection() const { return outSelection_; }
  // Both lists empty: the dialog says why (kMessageNoMidiPorts) instead of showing two blank lists.
  bool NoPorts() const { return inLines_.empty() && outLines_.empty(); }
  bool CanDetect() const { return device_ != nullptr; }
  // -1 selects nothing; a line that does not exist does the same.
  void SelectIn(int line);
  void SelectOut(int line);
  // "Refresh": lists the ports again, keeping the selected ones where they still are.
  void Refresh();
  // "Detect": lists the ports again and selects the pair a LUMO8 answers on; false (after saying
  // so) when none answered, the selection then unchanged.
  bool Detect();
  // OK: takes the selected lines as the results. A side with nothing selected (no port listed,
  // or the stored one gone) keeps the stored port: OK never forgets a choice made before.
  void Ok();

  // The results, valid after Ok().
  const CPortSelection& Results() const { return results_; }

 private:
  void ListPorts();

  CPortSelection current_;
  const IPortList& ports_;
  IDeviceOperations* device_ = nullptr;
  IFrontEnd* frontEnd_ = nullptr;
  std::vector<std::string> inLines_;
  std::vector<std::string> outLines_;
  int inSelection_ = -1;
  int outSelection_ = -1;
  CPortSelection results_;
};
