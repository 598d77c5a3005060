#include "EntryListModel.h"

#include <cstdio>

void CEntryListModel::ResetContent() {
  lines_.clear();
  selection_ = -1;
}

int CEntryListModel::AddEntry(int position, const std::string& text) {
  if (position != -1 || Count() >= kMaxLines) return -1;
  lines_.push_back(text);
  return 0;
}

int CEntryListModel::SetCurSel(int index) {
  if (index < 0 || index >= Count()) return -1;
  if (index == selection_) return 0;
  selection_ = index;
  if (onSelectionChange) onSelectionChange();
  return 0;
}

std::string FormatEntryLine(EntryKind kind, int32_t number, const std::string& name, int32_t size) {
  char line[64];
  std::snprintf(line, sizeof line, kind == EntryKind::Songs ? "song%02d  %8s  %3d.%1d%%" : "ptrn%02d  %8s  %3d.%1d%%",
                static_cast<int>(number), name.c_str(), static_cast<int>(size / 10), static_cast<int>(size % 10));
  return line;
}

namespace {

int Fill(CEntryListModel& list, const uint8_t* table, int index, EntryKind kind) {
  list.ResetContent();
  for (int32_t k = 1; k <= EntryCount(kind); ++k)
    list.AddEntry(-1, FormatEntryLine(kind, k, EntryName(table, k - 1), EntrySize(table, k - 1)));
  return list.SetCurSel(index);
}

}  // namespace

int FillEntryList(CEntryListModel& list, const CAppState& state, int index, EntryKind kind) {
  return Fill(list, DeviceTable(state, kind), index, kind);
}

int FillFileEntryList(CEntryListModel& list, const CAppState& state, int index, EntryKind kind) {
  return Fill(list, FileTable(state, kind), index, kind);
}
