#pragma once
// The send commands' check afterwards: what the device holds, read back through the device
// operations, compared with what was sent.

#include <string>
#include <vector>

#include "DeviceOperations.h"
#include "DiffBulkFiles.h"

struct CSongReadBack {
  bool same = false;
  // "verified" when the same, otherwise where the two part: "block 3 differs", "the device holds
  // 5 blocks, 6 were sent".
  std::string verdict;
};

class CReadBackCheck {
 public:
  explicit CReadBackCheck(IDeviceOperations& device) : device_(device) {}

  // The blocks a send of song `from` (0-19) of a bulk file moved into device song `to`: the
  // file's blocks of that song addressed to the new slot, without the broken ones the device
  // refuses. Empty when the file cannot be read.
  static std::vector<CBlockBytes> SentBulkFileSong(const std::string& path, int from, int to);
  // The blocks a send of a MIDI file into song `song` (0-19) sent: the file encoded once more.
  std::vector<CBlockBytes> SentSmfSong(const std::string& path, int song);

  // Asks the device for song `song` (0-19) and compares its blocks with `sent`. False when the
  // song could not be read back; the link has said why.
  bool CheckSong(int song, const std::vector<CBlockBytes>& sent, CSongReadBack& result);
  // Saves the device's memory into a temporary file, which is removed afterwards, and compares it
  // with `sentFile`. False when either could not be read.
  bool CheckMemory(const std::string& sentFile, CBulkFileDiff& diff);

 private:
  IDeviceOperations& device_;
};
