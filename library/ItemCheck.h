#pragma once
// Whether a stored song or style is one the device can take: every block a whole data block of
// its kind (F0 43 00 5F, 147 packed bytes, a right checksum, F7), as verify checks a bulk file's.

#include <cstddef>
#include <cstdint>
#include <string>

#include "LibraryItem.h"

// Empty when the item is sound, else what is wrong with its first bad block:
// "block 14 of 14: the block ends after 100 of its 158 bytes".
std::string ItemDamage(EItemKind kind, const CItemBlocks& blocks);
// The same for blocks as the library stores them (see PackItemBlocks).
std::string PackedItemDamage(EItemKind kind, const uint8_t* packed, size_t size);
