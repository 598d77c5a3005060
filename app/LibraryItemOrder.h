#pragma once
// The order of the library window's table when a column's header is clicked.

#include <vector>

#include "LibraryItem.h"

enum class ELibraryColumn { Name, Kind, Size, Sources };

// Names as shown, in any letter case; kinds by their names; sizes and source counts as numbers.
// Items that compare equal keep the order they had, so a second column sorts within the first.
void SortLibraryItems(std::vector<CLibraryItem>& items, ELibraryColumn column, bool descending);
