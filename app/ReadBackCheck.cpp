#include "ReadBackCheck.h"

#include "DataBlock.h"
#include "PlatformFile.h"
#include "ReadBackSong.h"

std::vector<CBlockBytes> CReadBackCheck::SentBulkFileSong(const std::string& path, int from, int to) {
  std::vector<uint8_t> bytes;
  CBulkFileContents contents;
  std::vector<CBlockBytes> blocks;
  if (!ReadWholeFile(path, bytes) || !ReadBulkFileContents(bytes, contents)) return blocks;
  for (CBlockBytes block : contents.songs[static_cast<size_t>(from)].blocks) {
    if (block.size() < kDataBlockSize) continue;
    ReaddressBlock(block.data(), static_cast<uint8_t>(to));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<CBlockBytes> CReadBackCheck::SentSmfSong(const std::string& path, int song) {
  const std::unique_ptr<IEncodedSong> encoded = device_.EncodeSmfFile(path);
  if (!encoded) return {};
  return encoded->SongBlocks(song);
}

bool CReadBackCheck::CheckSong(int song, const std::vector<CBlockBytes>& sent, CSongReadBack& result) {
  std::vector<CBlockBytes> received;
  if (!device_.ReadBackSong(song, received)) return false;
  result.verdict = DescribeReadBack(sent, received);
  result.same = FirstDifferentBlock(sent, received) < 0;
  return true;
}

bool CReadBackCheck::CheckMemory(const std::string& sentFile, CBulkFileDiff& diff) {
  // In a folder of our own: a save writes through a link, so a fixed name in the shared temporary
  // folder would let another user point it at any of ours.
  const std::string folder = CreatePrivateTempFolder("lumodesk-verify-");
  if (folder.empty()) return false;
  const std::string saved = folder + "/read-back.BLK";
  if (!device_.ConnectDevice()) {
    RemoveEmptyFolder(folder);
    return false;
  }
  const int got = device_.SaveBulkFile(saved);
  // Out of bulk mode even after a failed save, so the device is usable again.
  const int left = device_.LeaveBulkMode();
  std::vector<uint8_t> sentBytes, savedBytes;
  const bool read = got && left && ReadWholeFile(sentFile, sentBytes) && ReadWholeFile(saved, savedBytes);
  RemoveFile(saved);
  RemoveEmptyFolder(folder);
  if (!read) return false;
  CBulkFileContents before, after;
  if (!ReadBulkFileContents(sentBytes, before) || !ReadBulkFileContents(savedBytes, after)) return false;
  diff = DiffSentAgainstReadBack(before, after);
  return true;
}
