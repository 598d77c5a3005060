/*
 * Holds the lines and the selected index of a list and refills them from the device or file
 * tables. A refill clears the selection first, so choosing the same index again counts as a change
 * and reaches onSelectionChange.
 */
#include "EntryListModel.h"

#include "ShownNumber.h"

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
  // Choosing the selected line again succeeds but does not call the callback.
  if (index == selection_) return 0;
  selection_ = index;
  if (onSelectionChange) onSelectionChange();
  return 0;
}


namespace {

int Fill(CEntryListModel& list, const uint8_t* table, int index, EItemKind kind) {
  list.ResetContent();
  for (int32_t i = 0; i < EntryCount(kind); ++i)
    list.AddEntry(-1, FormatListLine(ItemKindListLabel(kind), ShownNumber(i), ListEntry::At(table, i)));
  // An index outside the table leaves the list filled, nothing selected and -1 as the result.
  return list.SetCurSel(index);
}

}  // namespace

int FillEntryList(CEntryListModel& list, const CAppState& state, int index, EItemKind kind) {
  return Fill(list, DeviceTable(state, kind), index, kind);
}

int FillFileEntryList(CEntryListModel& list, const CAppState& state, int index, EItemKind kind) {
  return Fill(list, FileTable(state, kind), index, kind);
}
