#pragma once
// The lines and selection of a song or pattern list, without any drawing: the window that shows
// them (the Qt list, the terminal) reads them from here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AppState.h"

class CEntryListModel {
 public:
  static constexpr int kMaxLines = 64;

  void ResetContent();
  // Only -1 (append) is accepted; -1 also when the list is full.
  int AddEntry(int position, const std::string& text);
  // 0 when index is (now) the selection, -1 when index is at or past the last line.
  int SetCurSel(int index);
  int GetCurSel() const { return selection_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Told about every change of the selection, as the list's parent is.
  std::function<void()> onSelectionChange;

 private:
  std::vector<std::string> lines_;
  int selection_ = -1;
};

// Refill a list from the device tables or the file tables; the result is that of SetCurSel(index).
int FillEntryList(CEntryListModel& list, const CAppState& state, int index, EItemKind kind);
int FillFileEntryList(CEntryListModel& list, const CAppState& state, int index, EItemKind kind);
