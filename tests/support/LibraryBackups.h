#pragma once
// Backups for the library's tests, each a memory the simulated device saves.

#include <cstdint>
#include <vector>

#include "Lumo8Memory.h"
#include "SimBytes.h"

// Song `song` (0-19) of `blocks` track blocks of its own (seeded) data: no other song has them.
inline void AddMadeUpSong(sim::CLumo8Memory& memory, int song, int blocks, int seed) {
  for (int i = 0; i < blocks; ++i) {
    sim::CBlockData data{};
    for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<uint8_t>(seed * 31 + i * 7 + j);
    data[0] = static_cast<uint8_t>(seed);
    data[3] = static_cast<uint8_t>(seed >> 8);
    data[1] = static_cast<uint8_t>(i);
    data[2] = static_cast<uint8_t>(i >> 8);
    memory.AppendBlock({sim::EItemKind::Song, song}, sim::MakeBlock(0x01, static_cast<uint8_t>(song), 0x00, data));
  }
}

inline std::vector<uint8_t> MadeUpBackup(int song, int blocks, int seed) {
  sim::CLumo8Memory memory;
  AddMadeUpSong(memory, song, blocks, seed);
  return memory.SaveBulkFile();
}
