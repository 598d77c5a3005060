#include "SendBulkFile.h"

#include <algorithm>
#include <cstdio>

#include "BulkExchanges.h"
#include "BulkMessages.h"
#include "BulkRecordReader.h"
#include "DataBlock.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "Lumo8Link.h"
#include "ShownNumber.h"
#include "VerifyBulkFile.h"

namespace {

int32_t ProgressValue(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

// A record's bytes behind its F7 are only what the save's buffer held before. Sent along, each
// record would take 66.6 ms on the wire against 60 ms of pacing, and a long send would fall so far
// behind that the device's reply to leaving bulk mode came too late. (A record without an F7 would
// go whole, but the sends refuse a file holding one before they start.)
int32_t SentLength(const uint8_t* record) {
  const uint8_t* end = std::find(record, record + kBulkRecordSize, 0xF7);
  return end == record + kBulkRecordSize ? static_cast<int32_t>(kBulkRecordSize)
                                         : static_cast<int32_t>(end - record + 1);
}

bool IsItemRecord(const CBulkRecord& record, BulkItemKind kind, int index) {
  return kind == BulkItemKind::Song ? IsSongBlockRecord(record, index) : IsPatternBlockRecord(record, index);
}

// Moved to another number a block gets a new checksum, which would make a damaged block look
// sound to the device; and a song short of blocks is not the song. Either refuses the send.
bool ItemIsWhole(const std::string& fileName, BulkItemKind kind, int index, int32_t listed, std::string& fault) {
  char item[16];  // as verify names it
  std::snprintf(item, sizeof item, "%s%02d", kind == BulkItemKind::Song ? "song" : "ptrn", ShownNumber(index));
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) return true;  // the send's own open says so
  int32_t blocks = 0;
  for (int record = 1; const size_t read = reader.Next(); ++record) {
    if (!IsItemRecord(reader.Record(), kind, index)) continue;
    if (!IsDeviceDataBlock(reader.Record().data(), read) || !HasRightChecksum(reader.Record().data())) {
      const int64_t offset = static_cast<int64_t>(kBulkRecordsOffset + kBulkRecordSize * static_cast<size_t>(record - 1));
      fault = kMessageFindingRecord + std::to_string(record) + kMessageFindingOffset + std::to_string(offset) + "): " +
              kMessageFindingDamagedBlock + item;
      return false;
    }
    ++blocks;
  }
  if (blocks >= listed) return true;
  fault = std::string(item) + kMessageFindingListCounts + std::to_string(listed) + kMessageFindingFileHoldsBlocks +
          std::to_string(blocks);
  return false;
}

// The port refused the message: it is gone (interface unplugged, JACK server stopped). What
// follows would vanish too, and the user must not read that it was sent.
int FailSend(IFrontEnd& owner) {
  owner.ShowMessage(kMessageNoIdentityReply);
  return 0;
}

}  // namespace

int CheckBulkFileForSend(IFrontEnd& owner, const std::string& fileName) {
  CBulkFileVerdict verdict;
  CFileError error;
  if (!VerifyBulkFile(fileName, verdict, &error)) {
    ShowFileMessage(owner, kMessageCannotOpenFile, fileName, error.reason);
    return 0;
  }
  // The preamble erases the device, so the file must be whole before it goes: every record one
  // of the device's data blocks with its checksum, every song and style as long as its list
  // entry. Anything less would leave the device with less than the user meant to send.
  if (!verdict.Clean()) {
    owner.ShowMessage(kMessageBulkFileError);
    owner.ShowMessageDetail(verdict.findings.front().Describe());
    return 0;
  }
  return 1;
}

int CLumo8Link::SendBulkFile(const std::string& fileName) {
  IFrontEnd& owner = *frontEnd_;
  const int32_t outDevice = ports_.outDevice;
  CBulkRecordReader reader;
  // Checked again here: the file may have changed while the questions were open.
  if (!reader.Open(fileName)) {
    ShowFileMessage(owner, kMessageCannotOpenFile, fileName, reader.LastError().reason);
    return 0;
  }
  if (!CheckBulkFileForSend(owner, fileName)) return 0;
  const int64_t fileSize = reader.FileSize();
  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::SendProgress);
  notice->SetRange(0, ProgressValue(fileSize));
  int64_t offset = static_cast<int64_t>(kBulkRecordsOffset);
  notice->SetPos(ProgressValue(offset));

  // A stop asked for by the user ends a send between two messages; nothing is reported as sent.
  if (StopSignal() != 0) return 0;
  if (SendSysEx(kSendAllPreamble.data(), static_cast<int32_t>(kSendAllPreamble.size()), outDevice) != kPortOk)
    return FailSend(owner);
  DelayMs(kAfterPreambleMs);

  while (const size_t read = reader.Next()) {
    if (StopSignal() != 0) return 0;
    if (SendSysEx(reader.Record().data(), SentLength(reader.Record().data()), outDevice) != kPortOk)
      return FailSend(owner);
    offset += static_cast<int64_t>(read);
    notice->SetPos(ProgressValue(offset));
    DelayMs(kAfterBlockMs);
  }

  notice->SetPos(ProgressValue(fileSize));
  DelayMs(kAfterLastBlockMs);
  return 1;
}

int CLumo8Link::SendBulkItem(const std::string& fileName, BulkItemKind kind, int index, int target,
                             const CSongListArea& fileSongList, const CPatternListArea& filePatternList) {
  IFrontEnd& owner = *frontEnd_;
  const bool song = kind == BulkItemKind::Song;
  const int count = song ? kSongCount : kPatternCount;
  if (index < 0 || index >= count || target < 0 || target >= count) return 0;

  const int32_t outDevice = ports_.outDevice;
  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::SendProgress);
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) {
    ShowFileMessage(owner, kMessageCannotOpenFile, fileName, reader.LastError().reason);
    return 0;
  }
  const int32_t size = ListEntry::At(song ? fileSongList.data() : filePatternList.data(), index).Size();
  std::string fault;
  if (!ItemIsWhole(fileName, kind, index, size, fault)) {
    notice.reset();
    owner.ShowMessage(kMessageBulkFileError);
    owner.ShowMessageDetail(fault);
    return 0;
  }
  notice->SetRange(0, size);
  int32_t sent = 0;

  while (reader.Next() > 0) {
    const CBulkRecord& record = reader.Record();
    if (!IsItemRecord(record, kind, index)) continue;
    if (StopSignal() != 0) return 0;
    CBulkRecord moved = record;
    ReaddressBlock(moved.data(), static_cast<uint8_t>(target));
    if (SendSysEx(moved.data(), SentLength(moved.data()), outDevice) != kPortOk) return FailSend(owner);
    notice->SetPos(sent);
    ++sent;
    DelayMs(kAfterBlockMs);
  }

  notice->SetPos(size);
  DelayMs(kAfterLastBlockMs);
  return 1;
}
