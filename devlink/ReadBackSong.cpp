/*
 * Reads one song back from the device and words how it compares with the blocks that were sent.
 * ReadBackSong connects, takes the expected block count from the song list, gathers the dump
 * through a callback and leaves bulk mode before judging the result. DescribeReadBack then
 * compares two such block lists.
 */
#include "ReadBackSong.h"

#include <array>
#include <string>

#include "BulkExchanges.h"
#include "DataBlock.h"
#include "DeviceNumbers.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "BulkRecordReader.h"
#include "Lumo8Link.h"
#include "SaveBulkFile.h"

int CLumo8Link::ReadBackSong(int song, std::vector<CBlockBytes>& blocks) {
  IFrontEnd& owner = *frontEnd_;
  blocks.clear();
  if (!ConnectDevice()) return 0;
  // The list says how long the dump may take.
  CSongListArea songList{};
  if (!RequestSongList(songList)) {
    // A failed ConnectDevice has already closed the ports, but from here on bulk mode is on and
    // must be left.
    LeaveBulkMode();
    return 0;
  }
  const int32_t expectedBlocks = ListEntry::At(songList.data(), song).Size();
  owner.SetCursor(CursorKind::Wait);
  std::array<uint8_t, 208> buffer{};
  // A read-back that lost a block on the way says nothing about the device, so the song is asked
  // for again (the device still holds it) before anything is judged.
  DumpResult dump = DumpResult::Complete;
  bool whole = false;
  for (int tries = 1; tries <= kDumpTries; ++tries) {
    if (tries > 1) {
      owner.ShowTransferNote(Format(dump == DumpResult::InputLost ? kNoteReadBackInputLost : kNoteReadBackShort,
                                    {{"try", tries}, {"tries", kDumpTries}}));
    }
    // Each try starts empty, or blocks of a short attempt would be counted with the new ones.
    blocks.clear();
    bool damaged = false;
    int32_t messages = 0;
    dump = RunSongDump(*this, song, expectedBlocks, buffer.data(), [&](int32_t length) {
      if (!IsDumpData(buffer.data(), length)) return true;
      if (++messages > kMostDumpRecords) return false;
      // Length is tested first because the buffer is reused: after a short message, the bytes
      // further on may be older ones.
      const bool ofThisSong = length >= static_cast<int32_t>(kDataBlockSize) && buffer[0] == 0xF0 &&
                              buffer[1] == kMakerId && buffer[2] == 0x00 && buffer[3] == kModelId &&
                              buffer[6] == kAddressSong && buffer[7] == song;
      if (ofThisSong) {
        // A damaged block is still stored, so the count can be right while the flag forces another
        // try.
        if (!HasRightChecksum(buffer.data())) damaged = true;
        blocks.emplace_back(buffer.begin(), buffer.begin() + kDataBlockSize);
      }
      return true;
    });
    // An empty song answers with silence; that is a complete, empty read-back.
    whole = dump == DumpResult::Complete && !damaged && blocks.size() == static_cast<size_t>(expectedBlocks);
    // With 12 blocks expected and 11 received, a Complete dump is tried again; results other than
    // Complete and InputLost end the loop at once.
    if (whole || (dump != DumpResult::Complete && dump != DumpResult::InputLost)) break;
  }
  owner.SetCursor(CursorKind::Arrow);
  // A whole song still returns 0 when the device does not confirm leaving bulk mode.
  const int left = LeaveBulkMode();
  if (dump == DumpResult::Interrupted) return 0;
  if (!whole) {
    owner.ShowMessage(Tr(dump == DumpResult::InputLost ? kMessageInputLost : kMessageBulkNotReceived));
    return 0;
  }
  return left;
}

std::string DescribeReadBack(const std::vector<CBlockBytes>& sent, const std::vector<CBlockBytes>& received) {
  const int first = FirstDifferentBlock(sent, received);
  if (first < 0) return Tr(kNoticeVerified);
  // An index inside both lists means contents differ. With 12 sent and 10 equal ones received,
  // first is 10, outside the received list, so the two counts are reported instead.
  if (static_cast<size_t>(first) < sent.size() && static_cast<size_t>(first) < received.size()) {
    return Format(kMessageReadBackDiffers, {{"block", first + 1}});
  }
  return Format(kMessageReadBackDeviceHolds, {{"held", received.size()}, {"sent", sent.size()}});
}
