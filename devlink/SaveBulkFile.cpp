#include "SaveBulkFile.h"

#include <algorithm>
#include <array>

#include "BulkExchanges.h"
#include "BulkRecordReader.h"
#include "DataBlock.h"
#include "Lumo8Link.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "PlatformFile.h"

namespace {

// Counts the full data blocks that arrive for each song and pattern, to tell a complete backup
// from one the device broke off.
class CBlockTally {
 public:
  void Count(const CBulkRecord& record, int32_t length) {
    if (length != kDataBlockSize || record[kDataBlockSize - 1] != 0xF7) return;
    const int number = record[7];
    if (number < kSongCount && IsSongBlockRecord(record, number)) ++songs_[number];
    if (number < kPatternCount && IsPatternBlockRecord(record, number)) ++patterns_[number];
  }

  bool CoversLists(const CSongListArea& songList, const CPatternListArea& patternList) const {
    for (int i = 0; i < kSongCount; ++i) {
      if (songs_[i] < ListEntry::At(songList.data(), i).Size()) return false;
    }
    for (int i = 0; i < kPatternCount; ++i) {
      if (patterns_[i] < ListEntry::At(patternList.data(), i).Size()) return false;
    }
    return true;
  }

 private:
  std::array<int32_t, kSongCount> songs_{};
  std::array<int32_t, kPatternCount> patterns_{};
};

class CSaveRun {
 public:
  CSaveRun(IFrontEnd& owner, const std::string& fileName) : owner_(owner), file_(fileName), fileName_(fileName) {}

  int Fail(const char* message) {
    if (message) owner_.ShowMessage(message);
    file_.Abandon();
    return Finish(0);
  }

  // The file could not be written (a full disk): the message with the file and the system's reason.
  int FailWrite() {
    ShowFileMessage(owner_, kMessageCannotCreateBulkFile, fileName_, file_.LastError().reason);
    return Fail(nullptr);
  }

  int Finish(int result) {
    notice_.reset();
    owner_.SetCursor(CursorKind::Arrow);
    return result;
  }

  IFrontEnd& owner_;
  CAtomicFileWriter file_;
  std::string fileName_;
  std::unique_ptr<CNotice> notice_;
};

}  // namespace

int CLumo8Link::SaveBulkFile(const std::string& fileName, CSongListArea& deviceSongList,
                             CPatternListArea& devicePatternList) {
  IFrontEnd& owner = *frontEnd_;
  CSaveRun run(owner, fileName);
  owner.SetCursor(CursorKind::Wait);
  run.notice_ = owner.ShowNotice(NoticeKind::ReceiveProgress);
  CBulkRecord record{};

  // Written beside the target and renamed over it only when complete, so a failed save never
  // costs the user the previous backup of that name.
  if (!run.file_.Open()) {
    ShowFileMessage(owner, kMessageCannotOpenFile, fileName, run.file_.LastError().reason);
    return run.Finish(0);
  }
  if (!RequestSongList(deviceSongList)) return run.Fail(nullptr);
  if (!run.file_.Write(deviceSongList.data(), deviceSongList.size())) {
    return run.FailWrite();
  }
  if (!RequestPatternList(devicePatternList)) return run.Fail(nullptr);
  if (!run.file_.Write(devicePatternList.data(), devicePatternList.size())) {
    return run.FailWrite();
  }

  const int32_t maximum = 1003 - FreeBlocksLeftBy(deviceSongList.data(), devicePatternList.data());
  run.notice_->SetRange(0, maximum);
  int32_t count = 0;
  int32_t records = 0;
  bool writeFailed = false;
  bool damaged = false;
  int32_t blocksStored = 0;
  CBlockTally tally;
  // What goes into the file: only data blocks land here, so the bytes behind each block are
  // those the blocks before it left, never a longer message that was kept out.
  CBulkRecord stored{};

  const DumpResult dump = RunAllDataDump(
      *this, maximum, record.data(), [&](int32_t length) {
        // Whatever else shares the cable (a reply to another program's request, another maker's
        // message) is none of the device's data, and a send would hand it back to the device.
        if (!IsDeviceDataBlock(record.data(), static_cast<size_t>(length))) return true;
        if (++records > kMostDumpRecords) return false;
        // A block spoilt on the way would be a backup that cannot be sent back whole.
        if (!HasRightChecksum(record.data())) damaged = true;
        std::copy_n(record.begin(), kDataBlockSize, stored.begin());
        if (!run.file_.Write(stored.data(), stored.size())) writeFailed = true;
        tally.Count(record, length);
        if (count < maximum) {
          run.notice_->SetPos(count);
          ++count;
        }
        if (++blocksStored == 1) {
          run.notice_->SetPos(1);
          count = 2;
        }
        return true;
      });

  // Stopped by the user: the backup is abandoned without a word, the old file stays as it was.
  if (dump == DumpResult::Interrupted) return run.Fail(nullptr);
  if (dump != DumpResult::Complete || damaged) return run.Fail(kMessageBulkNotReceived);
  if (writeFailed) return run.FailWrite();
  if (!tally.CoversLists(deviceSongList, devicePatternList)) return run.Fail(kMessageBulkNotReceived);
  if (!run.file_.Commit()) return run.FailWrite();

  run.notice_->SetPos(maximum);
  DelayMs(kAfterLastBlockMs);
  return run.Finish(1);
}
