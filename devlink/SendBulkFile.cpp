#include "SendBulkFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BulkExchanges.h"
#include "BulkMessages.h"
#include "BulkRecordReader.h"
#include "DataBlock.h"
#include "ItemKind.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "Lumo8Link.h"
#include "PlatformFile.h"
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

bool IsItemRecord(const CBulkRecord& record, EItemKind kind, int index) {
  return kind == EItemKind::Song ? IsSongBlockRecord(record, index) : IsPatternBlockRecord(record, index);
}

// Moved to another number a block gets a new checksum, which would make a damaged block look
// sound to the device; and a song short of blocks is not the song. Either refuses the send.
bool ItemIsWhole(const std::string& fileName, EItemKind kind, int index, int32_t listed, std::string& fault) {
  char item[16];  // as verify names it
  std::snprintf(item, sizeof item, "%s%02d", ItemKindListLabel(kind), ShownNumber(index));
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) return true;  // the send's own open says so
  int32_t blocks = 0;
  for (int record = 1; const size_t read = reader.Next(); ++record) {
    if (!IsItemRecord(reader.Record(), kind, index)) continue;
    if (!IsDeviceDataBlock(reader.Record().data(), read) || !HasRightChecksum(reader.Record().data())) {
      const int64_t offset = static_cast<int64_t>(kBulkRecordsOffset + kBulkRecordSize * static_cast<size_t>(record - 1));
      fault = Format(kMessageFindingInRecord, {{"record", record},
                                               {"offset", offset},
                                               {"finding", Format(kMessageFindingDamagedBlock, {{"item", item}})}});
      return false;
    }
    ++blocks;
  }
  // One block more is as wrong as one less: the device would hold another song than the list says.
  if (blocks == listed) return true;
  fault = Format(kMessageFindingListCounts, {{"item", item}, {"listed", listed}, {"held", blocks}});
  return false;
}

// The port refused the message: it is gone (interface unplugged, JACK server stopped). What
// follows would vanish too, and the user must not read that it was sent.
int FailSend(IFrontEnd& owner) {
  owner.ShowMessage(Tr(kMessageNoIdentityReply));
  return 0;
}


// One song or style a send moved: item `index` of the file into slot `target` of the device.
struct CSentItem {
  EItemKind kind;
  int index;
  int target;
  int32_t blocks;  // the file's list says so
};

enum class ItemSendEnd { Sent, PortFailed, Stopped };

// Sends the blocks of one item of the file, readdressed to its slot, 60 ms apart. A stop asked
// for ends it between two blocks; `sent` counts the blocks that went.
ItemSendEnd SendItemBlocks(CLumo8Link& link, const std::string& fileName, const CSentItem& item, CNotice* notice,
                           int32_t& sent) {
  sent = 0;
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) return ItemSendEnd::PortFailed;
  const int32_t outDevice = link.Ports().outDevice;
  while (reader.Next() > 0) {
    const CBulkRecord& record = reader.Record();
    if (!IsItemRecord(record, item.kind, item.index)) continue;
    if (link.StopSignal() != 0) return ItemSendEnd::Stopped;
    CBulkRecord moved = record;
    ReaddressBlock(moved.data(), static_cast<uint8_t>(item.target));
    if (link.SendSysEx(moved.data(), SentLength(moved.data()), outDevice) != kPortOk) return ItemSendEnd::PortFailed;
    if (notice) notice->SetPos(sent);
    ++sent;
    link.DelayMs(kAfterBlockMs);
  }
  return ItemSendEnd::Sent;
}

// A one-slot send stopped half way: the slot's old contents are gone and the blocks that came
// are only the start of the item, which the device would keep as a song that plays wrong.
int ClearHalfItem(CLumo8Link& link, const CSentItem& item) {
  if (item.kind == EItemKind::Song) {
    link.ClearSong(item.target);
  } else {
    link.ClearUserStyle(item.target);
  }
  link.FrontEnd().ShowMessage(Format(item.kind == EItemKind::Song ? kMessageStoppedSongCleared : kMessageStoppedStyleCleared,
                                     {{"target", ShownNumber(item.target)}, {"source", ShownNumber(item.index)}}));
  return 0;
}

int StoppedInFile(CLumo8Link& link) {
  link.FrontEnd().ShowMessage(Tr(kMessageStoppedPartOfFile));
  return 0;
}

// Both lists of the device, a lost reply asked for once more; 0 after the list message.
int ReadDeviceLists(CLumo8Link& link, CSongListArea& songs, CPatternListArea& patterns) {
  ListResult came = ListResult::NotReceived;
  for (int attempt = 0; attempt < 2; ++attempt) {
    songs.fill(0);
    patterns.fill(0);
    came = RunSongListExchange(link, songs.data());
    if (came == ListResult::Received) came = RunPatternListExchange(link, patterns.data());
    if (came == ListResult::Received) return 1;
  }
  link.FrontEnd().ShowMessage(Tr(came == ListResult::InputLost ? kMessageInputLost : kMessageListNotReceived));
  return 0;
}

int32_t DeviceSize(const CSentItem& item, const CSongListArea& songs, const CPatternListArea& patterns) {
  return ListEntry::At(item.kind == EItemKind::Song ? songs.data() : patterns.data(), item.target).Size();
}

// "Song 5 of the LUMO8 holds 80 of its 81 blocks; ...", or "... holds 82 blocks, not the 81 it was
// sent; ...": the message that gives up, or the note that sends again.
std::string HoldsText(const CSentItem& item, int32_t held, bool again) {
  const bool song = item.kind == EItemKind::Song;
  const bool fewer = held < item.blocks;
  const char* text = again ? (song ? (fewer ? kNoteSongHoldsFewer : kNoteSongHoldsMore)
                                   : (fewer ? kNoteStyleHoldsFewer : kNoteStyleHoldsMore))
                           : (song ? (fewer ? kMessageSongHoldsFewer : kMessageSongHoldsMore)
                                   : (fewer ? kMessageStyleHoldsFewer : kMessageStyleHoldsMore));
  return Format(text, {{"number", ShownNumber(item.target)}, {"held", held}, {"blocks", item.blocks}});
}

// The device acknowledges nothing, so a block lost on the way (a busy MIDI service drops one
// now and then) shows only in its lists: each item the send touched must be as long there as in
// the file. One that is not is sent once more; if it still differs, the send has failed.
// `wholeFile` says what a stop during a second send leaves behind. The send's progress notice stays
// open meanwhile, so its notes show where the user is looking and Cancel still stops; a one-slot
// send's bar starts over for the second send.
int ConfirmSentItems(CLumo8Link& link, const std::string& fileName, const std::vector<CSentItem>& items,
                     bool wholeFile, CNotice& notice) {
  IFrontEnd& owner = link.FrontEnd();
  CSongListArea songs{};
  CPatternListArea patterns{};
  std::vector<const CSentItem*> resent;
  for (int round = 0; round < 2; ++round) {
    if (!ReadDeviceLists(link, songs, patterns)) return 0;
    std::vector<const CSentItem*> differing;
    for (const CSentItem& item : items) {
      if (DeviceSize(item, songs, patterns) != item.blocks) differing.push_back(&item);
    }
    if (differing.empty()) {
      for (const CSentItem* item : resent) {
        owner.AddCompletionRemark(Format(item->kind == EItemKind::Song ? kRemarkSongSentAgain : kRemarkStyleSentAgain,
                                         {{"number", ShownNumber(item->target)}}));
      }
      return 1;
    }
    if (round == 1) {
      owner.ShowMessage(HoldsText(*differing.front(), DeviceSize(*differing.front(), songs, patterns), false));
      return 0;
    }
    for (const CSentItem* item : differing) {
      owner.ShowTransferNote(HoldsText(*item, DeviceSize(*item, songs, patterns), true));
      int32_t sent = 0;
      if (!wholeFile) notice.SetPos(0);
      switch (SendItemBlocks(link, fileName, *item, wholeFile ? nullptr : &notice, sent)) {
        case ItemSendEnd::Sent:
          break;
        case ItemSendEnd::PortFailed:
          return FailSend(owner);
        case ItemSendEnd::Stopped:
          if (wholeFile) return StoppedInFile(link);
          return sent > 0 ? ClearHalfItem(link, *item) : 0;
      }
      if (!wholeFile) notice.SetPos(item->blocks);
      link.DelayMs(kAfterLastBlockMs);
      resent.push_back(item);
    }
  }
  return 0;
}

// The file's own lists, which say how long each item must be on the device.
bool ReadFileLists(const std::string& fileName, CSongListArea& songs, CPatternListArea& patterns) {
  CPlatformFile file;
  if (!file.OpenForReading(fileName)) return false;
  return file.Read(songs.data(), songs.size()) == songs.size() &&
         file.Read(patterns.data(), patterns.size()) == patterns.size();
}

}  // namespace

int CheckBulkFileForSend(IFrontEnd& owner, const std::string& fileName) {
  CBulkFileVerdict verdict;
  CFileError error;
  if (!VerifyBulkFile(fileName, verdict, &error)) {
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, error.reason);
    return 0;
  }
  // The preamble erases the device, so the file must be whole before it goes: every record one
  // of the device's data blocks with its checksum, every song and style as long as its list
  // entry. Anything less would leave the device with less than the user meant to send.
  if (!verdict.Clean()) {
    owner.ShowMessage(Tr(kMessageBulkFileError));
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
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, reader.LastError().reason);
    return 0;
  }
  if (!CheckBulkFileForSend(owner, fileName)) return 0;
  CSongListArea fileSongs{};
  CPatternListArea filePatterns{};
  if (!ReadFileLists(fileName, fileSongs, filePatterns)) {
    owner.ShowMessage(Tr(kMessageCannotOpenFile));
    return 0;
  }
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
    // The preamble has emptied the device: what it holds now is only the start of the file.
    if (StopSignal() != 0) return StoppedInFile(*this);
    if (SendSysEx(reader.Record().data(), SentLength(reader.Record().data()), outDevice) != kPortOk)
      return FailSend(owner);
    offset += static_cast<int64_t>(read);
    notice->SetPos(ProgressValue(offset));
    DelayMs(kAfterBlockMs);
  }

  notice->SetPos(ProgressValue(fileSize));
  DelayMs(kAfterLastBlockMs);
  if (!confirmSends_) return 1;
  std::vector<CSentItem> items;
  for (int i = 0; i < kSongCount; ++i) {
    items.push_back({EItemKind::Song, i, i, ListEntry::At(fileSongs.data(), i).Size()});
  }
  for (int i = 0; i < kPatternCount; ++i) {
    items.push_back({EItemKind::Style, i, i, ListEntry::At(filePatterns.data(), i).Size()});
  }
  return ConfirmSentItems(*this, fileName, items, true, *notice);
}

int CLumo8Link::SendBulkItem(const std::string& fileName, EItemKind kind, int index, int target,
                             const CSongListArea& fileSongList, const CPatternListArea& filePatternList) {
  IFrontEnd& owner = *frontEnd_;
  const bool song = kind == EItemKind::Song;
  const int count = song ? kSongCount : kPatternCount;
  if (index < 0 || index >= count || target < 0 || target >= count) return 0;

  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::SendProgress);
  CBulkRecordReader reader;
  if (!reader.Open(fileName)) {
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), fileName, reader.LastError().reason);
    return 0;
  }
  const int32_t size = ListEntry::At(song ? fileSongList.data() : filePatternList.data(), index).Size();
  std::string fault;
  if (!ItemIsWhole(fileName, kind, index, size, fault)) {
    notice.reset();
    owner.ShowMessage(Tr(kMessageBulkFileError));
    owner.ShowMessageDetail(fault);
    return 0;
  }
  notice->SetRange(0, size);
  const CSentItem item{kind, index, target, size};
  int32_t sent = 0;
  switch (SendItemBlocks(*this, fileName, item, notice.get(), sent)) {
    case ItemSendEnd::Sent:
      break;
    case ItemSendEnd::PortFailed:
      return FailSend(owner);
    case ItemSendEnd::Stopped:
      // Stopped before its first block, the slot still holds what it held.
      notice.reset();
      return sent > 0 ? ClearHalfItem(*this, item) : 0;
  }

  notice->SetPos(size);
  DelayMs(kAfterLastBlockMs);
  // An empty entry sent nothing, so the slot is as it was and there is nothing to confirm.
  if (!confirmSends_ || size == 0) return 1;
  return ConfirmSentItems(*this, fileName, {item}, false, *notice);
}
