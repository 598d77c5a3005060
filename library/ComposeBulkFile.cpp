/*
 * Builds a whole bulk file in memory: a zero-filled front part with the song and pattern lists,
 * then one fixed-size record per block. Items are first sorted into one table per kind, indexed by
 * slot, and both the lists and the records are written from those tables. The records therefore
 * follow slot order whatever the order of the items, songs before styles, with the system blocks
 * last.
 */
#include "ComposeBulkFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "BulkFileLayout.h"
#include "ItemBlocks.h"
#include "ListEntry.h"
#include "ShownNumber.h"
#include "SongNotes.h"

int32_t ComposedBlocks(const std::vector<CComposedItem>& items) {
  int32_t blocks = 0;
  for (const CComposedItem& item : items) blocks += static_cast<int32_t>(item.blocks.size());
  return blocks;
}

std::string StyleListName(int slot) {
  // The remainder keeps the number to two digits, so the text fits the 8 name bytes of a list
  // entry.
  char text[16];
  std::snprintf(text, sizeof text, "Style %02d", ShownNumber(slot) % 100);
  return text;
}

std::vector<uint8_t> ComposeBulkFile(const std::vector<CComposedItem>& items, const CItemBlocks& systemBlocks) {
  std::vector<const CComposedItem*> songs(kSongCount, nullptr), styles(kPatternCount, nullptr);
  for (const CComposedItem& item : items) {
    auto& table = item.kind == EItemKind::Song ? songs : styles;
    // An item with a slot outside its table is skipped; of two items for one slot, the later wins.
    // The tables point into items.
    if (item.slot >= 0 && static_cast<size_t>(item.slot) < table.size()) table[static_cast<size_t>(item.slot)] = &item;
  }
  std::vector<uint8_t> file(kBulkRecordsOffset, 0);
  auto writeEntry = [&](size_t listOffset, int slot, const std::string& name, size_t size) {
    uint8_t* entry = file.data() + listOffset + kListEntrySize * static_cast<size_t>(slot);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 8), entry);
    // The block count is split into two 7-bit halves, high first: 200 blocks give 1 and 72.
    entry[8] = static_cast<uint8_t>((size >> 7) & 0x7F);
    entry[9] = static_cast<uint8_t>(size & 0x7F);
  };
  // Shared by all records and not cleared between them, so a short message is followed by bytes of
  // earlier ones.
  std::array<uint8_t, kBulkRecordSize> record{};
  auto writeRecord = [&](const std::vector<uint8_t>& message) {
    std::copy_n(message.begin(), std::min(message.size(), record.size()), record.begin());
    file.insert(file.end(), record.begin(), record.end());
  };
  for (int slot = 0; slot < kSongCount; ++slot) {
    if (const CComposedItem* song = songs[static_cast<size_t>(slot)]; song && !song->blocks.empty()) {
      // The listed name comes from the song's blocks, not from the item's name.
      const std::string name = DeviceSongName(song->blocks);
      writeEntry(kBulkSongListOffset, slot, name, song->blocks.size());
    }
  }
  for (int slot = 0; slot < kPatternCount; ++slot) {
    if (const CComposedItem* style = styles[static_cast<size_t>(slot)]; style && !style->blocks.empty())
      writeEntry(kBulkPatternListOffset, slot, StyleListName(slot), style->blocks.size());
  }
  for (const auto* table : {&songs, &styles}) {
    for (size_t slot = 0; slot < table->size(); ++slot) {
      const CComposedItem* item = (*table)[slot];
      if (!item) continue;
      // Copied by value, because the move to the slot changes the block and items must stay as
      // they are.
      for (std::vector<uint8_t> block : item->blocks) {
        MoveBlockToSlot(block, static_cast<uint8_t>(slot));
        writeRecord(block);
      }
    }
  }
  for (const auto& block : systemBlocks) writeRecord(block);
  return file;
}
