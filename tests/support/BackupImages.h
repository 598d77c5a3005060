#pragma once
// Bulk files as the program saves them (its save writes the simulated device's own image byte for
// byte): song 4 of 14 blocks from a converted MIDI file, user style 6 of 2 blocks and the three
// system blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Lumo8Memory.h"
#include "PlatformFile.h"
#include "SimBytes.h"

inline sim::CLumo8Memory BackupMemory() {
  sim::CLumo8Memory memory;
  std::vector<uint8_t> file;
  EXPECT_EQ(ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/sim/smf1002-song4.blk", file), 1);
  sim::CMemoryLoadReport report;
  EXPECT_TRUE(memory.LoadBulkFile(file, report));
  sim::CBlockData data{};
  for (uint8_t part = 0; part < 2; ++part) {
    data.fill(static_cast<uint8_t>(0x30 + part));
    EXPECT_TRUE(memory.AppendBlock({sim::EItemKind::Style, 5}, sim::MakeBlock(0x02, 5, part, data)));
  }
  return memory;
}

inline std::vector<uint8_t> BackupImage() { return BackupMemory().SaveBulkFile(); }
