#pragma once
// "MIDI Port Setup": pick the IN and OUT ports by name from the system's lists.

#include <string>
#include <vector>

#include "AppState.h"
#include "PortList.h"

class CPortSetupDlg {
 public:
  // Lists every port (a line's position is its device number) and selects the current choice.
  CPortSetupDlg(const CPortSelection& current, const IPortList& ports);

  const std::vector<std::string>& InLines() const { return inLines_; }
  const std::vector<std::string>& OutLines() const { return outLines_; }
  int InSelection() const { return inSelection_; }
  int OutSelection() const { return outSelection_; }
  // -1 selects nothing; a line that does not exist does the same.
  void SelectIn(int line);
  void SelectOut(int line);
  // OK: takes the selected lines as the results.
  void Ok();

  // The results, valid after Ok().
  const CPortSelection& Results() const { return results_; }

 private:
  std::vector<std::string> inLines_;
  std::vector<std::string> outLines_;
  int inSelection_ = -1;
  int outSelection_ = -1;
  CPortSelection results_;
};
