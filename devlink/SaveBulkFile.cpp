#include "SaveBulkFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "BulkExchanges.h"
#include "BulkRecordReader.h"
#include "DataBlock.h"
#include "Lumo8Link.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "PlatformFile.h"

namespace {

// Counts the full data blocks that arrive for each song, pattern and system block, to tell a
// whole backup from one that lost a block on the way or that the device broke off.
class CBlockTally {
 public:
  void Count(const CBulkRecord& record, int32_t length) {
    if (length != kDataBlockSize || record[kDataBlockSize - 1] != 0xF7) return;
    const int number = record[7];
    if (number < kSongCount && IsSongBlockRecord(record, number)) ++songs_[number];
    if (number < kPatternCount && IsPatternBlockRecord(record, number)) ++patterns_[number];
    if (record[6] == kAddressSystem && number < kSystemBlockCount) ++system_[number];
  }

  // Exactly the blocks the lists count, and each system block once: one block more is as wrong
  // as one less, since the file would not be what the device holds.
  bool MatchesLists(const CSongListArea& songList, const CPatternListArea& patternList) const {
    for (int i = 0; i < kSongCount; ++i) {
      if (songs_[i] != ListEntry::At(songList.data(), i).Size()) return false;
    }
    for (int i = 0; i < kPatternCount; ++i) {
      if (patterns_[i] != ListEntry::At(patternList.data(), i).Size()) return false;
    }
    return std::all_of(system_.begin(), system_.end(), [](int32_t n) { return n == 1; });
  }

 private:
  std::array<int32_t, kSongCount> songs_{};
  std::array<int32_t, kPatternCount> patterns_{};
  std::array<int32_t, kSystemBlockCount> system_{};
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
    ShowFileMessage(owner_, Tr(kMessageCannotCreateBulkFile), fileName_, file_.LastError().reason);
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
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, run.file_.LastError().reason);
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
  // The device still holds everything after a dump that came short (a busy MIDI service loses a
  // block now and then), so it is asked again before the save gives up.
  std::vector<CBulkRecord> stored;
  int tries = 0;
  for (;;) {
    ++tries;
    int32_t count = 0;
    bool damaged = false;
    CBlockTally tally;
    stored.clear();
    const DumpResult dump = RunAllDataDump(*this, maximum, record.data(), [&](int32_t length) {
      // Whatever else shares the cable (a reply to another program's request, another maker's
      // message) is none of the device's data, and a send would hand it back to the device.
      if (!IsDeviceDataBlock(record.data(), static_cast<size_t>(length))) return true;
      if (stored.size() >= static_cast<size_t>(kMostDumpRecords)) return false;
      // A block spoilt on the way would be a backup that cannot be sent back whole.
      if (!HasRightChecksum(record.data())) damaged = true;
      // Only data blocks land in the file, so the bytes behind each block are zeros, never the
      // rest of a longer message that was kept out.
      CBulkRecord& kept = stored.emplace_back();
      std::copy_n(record.begin(), kDataBlockSize, kept.begin());
      tally.Count(record, length);
      if (count < maximum) {
        run.notice_->SetPos(count);
        ++count;
      }
      if (stored.size() == 1) {
        run.notice_->SetPos(1);
        count = 2;
      }
      return true;
    });
    // Stopped by the user: the backup is abandoned without a word, the old file stays as it was.
    if (dump == DumpResult::Interrupted) return run.Fail(nullptr);
    const bool inputLost = dump == DumpResult::InputLost;
    if (dump != DumpResult::Complete && !inputLost) return run.Fail(Tr(kMessageBulkNotReceived));
    if (!inputLost && !damaged && tally.MatchesLists(deviceSongList, devicePatternList)) break;
    if (tries == kDumpTries) return run.Fail(Tr(inputLost ? kMessageInputLost : kMessageBulkNotReceived));
    owner.ShowTransferNote(
        Format(inputLost ? kNoteBackupInputLost : kNoteBackupShort, {{"try", tries + 1}, {"tries", kDumpTries}}));
    run.notice_->SetPos(0);
  }

  for (const CBulkRecord& kept : stored) {
    if (!run.file_.Write(kept.data(), kept.size())) return run.FailWrite();
  }
  if (!run.file_.Commit()) return run.FailWrite();
  if (tries > 1) {
    owner.AddCompletionRemark(Format(kRemarkBackupOnTry, {{"try", tries}, {"tries", kDumpTries}}));
  }

  run.notice_->SetPos(maximum);
  DelayMs(kAfterLastBlockMs);
  return run.Finish(1);
}
