/*
 * Fetches one song from the device and puts into words how it compares with the blocks that were
 * sent. ReadBackSong connects, takes the expected size from the song list, runs the dump and keeps
 * the matching blocks in arrival order, and DescribeReadBack compares two such lists by position.
 * Once connected, every way out passes through LeaveBulkMode.
 */
#include "ReadBackSong.h"

#include <array>

#include "BulkExchanges.h"
#include "DataBlock.h"
#include "DeviceNumbers.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "Lumo8Link.h"
#include "SaveBulkFile.h"

int CLumo8Link::ReadBackSong(int song, std::vector<CBlockBytes>& blocks) {
  IFrontEnd& owner = *frontEnd_;
  blocks.clear();
  if (!ConnectDevice()) return 0;
  // The list says how long the dump may take.
  CSongListArea songList{};
  if (!RequestSongList(songList)) {
    LeaveBulkMode();
    return 0;
  }
  const int32_t expectedBlocks = ListEntry::At(songList.data(), song).Size();
  owner.SetCursor(CursorKind::Wait);
  std::array<uint8_t, 208> buffer{};
  int32_t messages = 0;
  const DumpResult dump =
      RunSongDump(*this, song, expectedBlocks, buffer.data(), [&](int32_t length) {
    if (!IsDumpData(buffer.data(), length)) return true;
    // Counted before the song test, so dump data for another song also uses up the limit of 4000.
    if (++messages > kMostDumpRecords) return false;
    // The length comes first because the buffer is reused, and a short message could be judged by
    // bytes of an earlier one.
    const bool ofThisSong = length >= static_cast<int32_t>(kDataBlockSize) && buffer[0] == 0xF0 &&
                            buffer[1] == kMakerId && buffer[2] == 0x00 && buffer[3] == kModelId && buffer[6] == kAddressSong &&
                            buffer[7] == song;
    if (ofThisSong) blocks.emplace_back(buffer.begin(), buffer.begin() + kDataBlockSize);
    return true;
  });
  owner.SetCursor(CursorKind::Arrow);
  // Done before the dump is judged, so an interrupted or failed dump leaves bulk mode too. After a
  // failure blocks may hold part of the song, so callers must go by the return value.
  const int left = LeaveBulkMode();
  // An empty song answers with silence; that is a complete, empty read-back.
  if (dump == DumpResult::Interrupted) return 0;
  if (dump == DumpResult::Stopped || dump == DumpResult::TooLong) {
    owner.ShowMessage(kMessageBulkNotReceived);
    return 0;
  }
  return left;
}

std::string DescribeReadBack(const std::vector<CBlockBytes>& sent, const std::vector<CBlockBytes>& received) {
  const int first = FirstDifferentBlock(sent, received);
  if (first < 0) return kNoticeVerified;
  // An index inside both lists means the contents differ. With 6 sent and 5 received the index is
  // 5, outside received, so the counts are told instead.
  if (static_cast<size_t>(first) < sent.size() && static_cast<size_t>(first) < received.size()) {
    return kMessageReadBackBlock + std::to_string(first + 1) + kMessageReadBackDiffers;
  }
  return kMessageReadBackDeviceHolds + std::to_string(received.size()) + kShownBlocks + ", " +
         std::to_string(sent.size()) + kMessageReadBackWereSent;
}
