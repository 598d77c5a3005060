/*
 * Turns the chosen column into a three-way comparison and gives its sign to a stable sort.
 * Descending order flips the test on the sign instead of reversing the sorted list, which would
 * also turn round items that compare equal.
 */
#include "LibraryItemOrder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Folded(const std::string& text) {
  std::string folded = text;
  // tolower is undefined for negative values, so bytes above 0x7F must arrive as unsigned char.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

// Negative, zero or positive as a sorts before, with or after b.
int Compare(const CLibraryItem& a, const CLibraryItem& b, ELibraryColumn column) {
  switch (column) {
    case ELibraryColumn::Name:
      return Folded(LibraryItemShownName(a.name)).compare(Folded(LibraryItemShownName(b.name)));
    case ELibraryColumn::Kind:
      return std::string(LibraryKindName(a.kind)).compare(LibraryKindName(b.kind));
    case ELibraryColumn::Size:
      // Yields 1, 0 or -1 without subtracting the sizes: 87 against 90 gives 0 - 1 = -1.
      return (a.blocks > b.blocks) - (a.blocks < b.blocks);
    case ELibraryColumn::Sources:
      return (a.sourceCount > b.sourceCount) - (a.sourceCount < b.sourceCount);
  }
  return 0;
}

}  // namespace

void SortLibraryItems(std::vector<CLibraryItem>& items, ELibraryColumn column, bool descending) {
  std::stable_sort(items.begin(), items.end(), [column, descending](const CLibraryItem& a, const CLibraryItem& b) {
    const int order = Compare(a, b, column);
    return descending ? order > 0 : order < 0;
  });
}
