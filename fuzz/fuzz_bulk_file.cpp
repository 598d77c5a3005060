// A bulk file from anywhere: the check before it is used, its lists, the sends that replay its
// records (on a fake port library and clock), one song of it made into a MIDI file, and the
// simulated device loading it as its memory.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "BulkRecordReader.h"
#include "CheckBulkFile.h"
#include "ConvertSongToSmf.h"
#include "FuzzSupport.h"
#include "LinkTestRig.h"
#include "ListEntry.h"
#include "Lumo8Memory.h"
#include "ReadBulkFileLists.h"
#include "RecordingFrontEnd.h"
#include "SendBulkFile.h"
#include "SongData.h"
#include "VerifyBulkFile.h"

namespace {

void ListLines(const CSongListArea& songs, const CPatternListArea& patterns) {
  for (int i = 0; i < kSongCount; ++i) FormatListLine("song", i + 1, ListEntry::At(songs.data(), i));
  for (int i = 0; i < kPatternCount; ++i) FormatListLine("ptrn", i + 1, ListEntry::At(patterns.data(), i));
  if (FreeBlocksLeftBy(songs.data(), patterns.data()) < 0) std::abort();
}

size_t RecordCount(size_t fileSize) {
  if (fileSize <= kBulkRecordsOffset) return 0;
  return (fileSize - kBulkRecordsOffset + kBulkRecordSize - 1) / kBulkRecordSize;
}

void CheckSentRecord(const std::vector<uint8_t>& message) {
  if (message.empty() || message.size() > kBulkRecordSize) std::abort();
  const auto end = std::find(message.begin(), message.end(), 0xF7);
  if (message.size() < kBulkRecordSize ? end != message.end() - 1 : end < message.end() - 1) std::abort();
}

void Send(const std::string& path, size_t fileSize, int song, int pattern, const CSongListArea& songs,
          const CPatternListArea& patterns) {
  linktest::CLinkRig rig;
  rig.OpenPorts();
  CRecordingFrontEnd owner;
  rig.link.SetFrontEnd(owner);
  // No device answers the lists a confirmed send asks for afterwards; the records sent are what
  // is checked here.
  rig.link.SetConfirmSends(false);
  // Only a file verify finds clean goes out whole; anything else is refused with a message
  // before the first byte.
  CBulkFileVerdict verdict;
  if (!VerifyBulkFile(path, verdict)) std::abort();
  const int sent = rig.link.SendBulkFile(path);
  if (sent != (verdict.Clean() ? 1 : 0)) std::abort();
  if (sent) {
    // The preamble, then every record up to its F7.
    if (rig.ports.sent.size() != 1 + RecordCount(fileSize)) std::abort();
    for (size_t i = 1; i < rig.ports.sent.size(); ++i) CheckSentRecord(rig.ports.sent[i].bytes);
  } else if (!rig.ports.sent.empty() || owner.messages.empty()) {
    std::abort();
  }

  rig.ports.sent.clear();
  rig.link.SendBulkItem(path, EItemKind::Song, song, (song + 7) % kSongCount, songs, patterns);
  rig.link.SendBulkItem(path, EItemKind::Style, pattern, (pattern + 5) % kPatternCount, songs, patterns);
  if (rig.ports.sent.size() > 2 * RecordCount(fileSize)) std::abort();
  for (const auto& sent : rig.ports.sent) CheckSentRecord(sent.bytes);
}

void ConvertSong(const std::string& path, int song) {
  CBulkRecordReader reader;
  if (!reader.Open(path)) std::abort();
  CSongData image;
  while (reader.Next() > 0) {
    if (IsSongBlockRecord(reader.Record(), song) && !image.AddBlock(reader.Record().data(), reader.Record().size()))
      return;
  }
  std::vector<uint8_t> smf;
  (void)ConvertSongToSmf(image, song & 1, smf);
}

void LoadIntoDevice(const uint8_t* data, size_t size) {
  sim::CLumo8Memory memory;
  sim::CMemoryLoadReport report;
  if (!memory.LoadBulkFile(std::span<const uint8_t>(data, size), report)) return;
  // What the device saves it must load again without a complaint.
  const std::vector<uint8_t> saved = memory.SaveBulkFile();
  sim::CLumo8Memory again;
  sim::CMemoryLoadReport second;
  if (!again.LoadBulkFile(saved, second)) std::abort();
  if (second.checksumErrors != 0 || second.memoryFullDrops != 0) std::abort();
  if (again.SaveBulkFile() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzz::WriteInputFile(data, size);
  // Which song and pattern the item sends pick: taken from the end, where records rarely are.
  const int song = size ? data[size - 1] % kSongCount : 0;
  const int pattern = size > 1 ? data[size - 2] % kPatternCount : 0;

  CRecordingFrontEnd owner;
  const int usable = CheckBulkFile(owner, path);
  if (!usable && owner.messages.empty()) std::abort();
  CSongListArea songs{};
  CPatternListArea patterns{};
  owner.messages.clear();
  if (!ReadBulkFileLists(owner, path, songs, patterns)) {
    if (owner.messages.empty()) std::abort();
  } else {
    ListLines(songs, patterns);
  }
  if (usable) {
    Send(path, size, song, pattern, songs, patterns);
    ConvertSong(path, song);
  }
  LoadIntoDevice(data, size);
  return 0;
}
