/*
 * Fills the device and file tables of an application state with nearly the same songs and styles,
 * and provides a device whose calls return at once. The request calls leave the tables they are
 * given untouched, so they do not disturb what FillDemoMemory wrote. The device keeps no state but
 * the two lists of cleared indexes, which grow in the order of the calls.
 */
#pragma once
// A realistic device memory and a device that only records what it was asked, for the window
// tests and the screenshot program.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AppState.h"
#include "DeviceOperations.h"

// Writes one 16-byte entry. The name takes at most 8 bytes, without a terminator, and the memset
// pads it with zeros; size must lie in 0 to 16383. Size 200 is stored as 1 and 72.
inline void PutEntry(uint8_t* table, int index, const char* name, int size) {
  uint8_t* entry = table + index * 16;
  std::memset(entry, 0, 16);
  std::memcpy(entry, name, std::min<size_t>(8, std::strlen(name)));
  entry[8] = uint8_t(size >> 7);  // 14-bit size, high seven bits first
  entry[9] = uint8_t(size & 0x7F);
}

inline void FillDemoMemory(CAppState& state) {
  const struct {
    const char* name;
    int size;
  } songs[] = {{"BALLAD", 125}, {"FUNKY 01", 64}, {"BOSSA", 38}, {"NIGHTRUN", 92}, {"", 0}, {"WALTZ", 17}};
  for (int i = 0; i < int(std::size(songs)); ++i) {
    PutEntry(state.DeviceSongList.data(), i, songs[i].name, songs[i].size);
    PutEntry(state.FileSongList.data(), i, songs[i].name, songs[i].size);
  }
  // Slot 7 is written for the file only, so the two song lists differ.
  PutEntry(state.FileSongList.data(), 7, "ENCORE", 51);
  const char* styles[] = {"ROCK 1", "SHUFFLE", "HOUSE", "REGGAE", "SWING 8", "LATIN"};
  for (int i = 0; i < int(std::size(styles)); ++i) {
    // Uses slots 0, 3, 6 and so on up to 15, with two unwritten ones between neighbours.
    PutEntry(state.DevicePatternList.data(), i * 3, styles[i], 3 + i);
    PutEntry(state.FilePatternList.data(), i * 3, styles[i], 3 + i);
  }
}

class CEncodedDemoSong : public IEncodedSong {
 public:
  int32_t CountSongBlocks() const override { return 57; }
  // No blocks stand behind the fixed count, so the two do not agree.
  std::vector<std::vector<uint8_t>> SongBlocks(int32_t) const override { return {}; }
};

// Answers every operation with success and counts the clears; nothing here talks to a device.
class CRecordingDevice : public IDeviceOperations {
 public:
  std::vector<int32_t> clearedSongs, clearedStyles;
  int ConnectDevice() override { return 1; }
  int LeaveBulkMode() override { return 1; }
  void ExitBulkMode() override {}
  int RequestSongList(SongTable&) override { return 1; }
  int RequestPatternList(PatternTable&) override { return 1; }
  void ClearSong(int32_t song) override { clearedSongs.push_back(song); }
  void ClearUserStyle(int32_t style) override { clearedStyles.push_back(style); }
  int SaveBulkFile(const std::string&) override { return 1; }
  int CheckBulkFile(const std::string&) override { return 1; }
  int ReadBulkFileLists(const std::string&) override { return 1; }
  int SendBulkFile(const std::string&) override { return 1; }
  int CheckBulkFileForSend(const std::string&) override { return 1; }
  int SendBulkItem(const std::string&, EItemKind, int32_t, int32_t) override { return 1; }
  int ReceiveAndConvertSong(const std::string&, int32_t) override { return 1; }
  int ReadBackSong(int32_t, std::vector<std::vector<uint8_t>>&) override { return 1; }
  std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string&) override {
    return std::make_unique<CEncodedDemoSong>();
  }
  int SendSysEx(std::span<const uint8_t>) override { return 1; }
  void DelayMs(uint32_t) override {}
};

