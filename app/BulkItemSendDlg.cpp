/*
 * Sends one entry of a bulk file into one slot of the device. The two lists report their selection
 * into two indices, and Send reads sizes and names through those indices from the tables in the
 * shared state. Those file tables must already hold the lists of the file at `path_`. After each
 * attempt the device's list is requested again, so the next size check works from what the device
 * reports.
 */
#include "BulkItemSendDlg.h"

#include "BulkFileService.h"
#include "DialogTexts.h"
#include "ShownNumber.h"

CBulkItemSendDlg::CBulkItemSendDlg(EntryKind kind, std::string path, CAppState& state, IDeviceOperations& device,
                                   IAppFrontEnd& frontEnd)
    : kind_(kind), path_(std::move(path)), state_(state), device_(device), frontEnd_(frontEnd) {
  // The handlers keep the indices used by Send in step with the lists. They hold `this`, so the
  // dialog must stay at the same address while its lists are in use.
  destination_.onSelectionChange = [this] { destinationIndex_ = destination_.GetCurSel(); };
  source_.onSelectionChange = [this] { sourceIndex_ = source_.GetCurSel(); };
  FillEntryList(destination_, state_, 0, kind_);
  FillFileEntryList(source_, state_, 0, kind_);
  Paint();
}

bool CBulkItemSendDlg::Send() {
  const int32_t destinationSize = EntrySize(DeviceTable(state_, kind_), destinationIndex_);
  const int32_t sourceSize = EntrySize(FileTable(state_, kind_), sourceIndex_);
  if (sourceSize == 0) {
    frontEnd_.ShowMessage(Tr(kNoDataToBeSent), Tr(kCaptionQuery));
    return false;
  }
  // The entry now in the slot is replaced, so its size counts as free.
  if (sourceSize > destinationSize + freeMemory_) {
    // With 10 blocks in the slot and 15 free, an entry of 26 is refused here, while one of exactly
    // 25 goes on.
    frontEnd_.ShowMessage(Tr(kDataSizeTooLarge), Tr(kCaptionQuery));
    return false;
  }
  // The slot's old contents are gone with the send's first block. A front end without a ready
  // window asks ConfirmReplace; the window names the slot in its ready question instead.
  if (destinationSize > 0 &&
      !frontEnd_.ConfirmReplace(Format(kind_ == EntryKind::Songs ? kQuestionReplaceSong : kQuestionReplaceStyle,
                                       {{"number", ShownNumber(destinationIndex_)},
                                        {"name", DestinationName()},
                                        {"blocks", destinationSize}})))
    return false;
  // An empty slot loses nothing and gets the plain question; an occupied one gets the question
  // that names what is replaced.
  const bool ready = destinationSize == 0
                         ? frontEnd_.AskReady(ReadyQuestion::Send)
                         : frontEnd_.AskReadyToReplace(ReadyQuestion::Send,
                                                       ReplacesNotice(kind_, destinationIndex_, DestinationName()));
  if (!ready) return false;

  frontEnd_.SetCursor(CursorKind::Wait);
  const int sent = device_.SendBulkItem(path_, kind_, sourceIndex_, destinationIndex_);
  frontEnd_.SetCursor(CursorKind::Arrow);
  if (sent) frontEnd_.ShowCompletion(CompletionNotice::SendComplete);

  // The list is requested even when the send failed, since a send that broke off may already have
  // changed the slot.
  const int listed = kind_ == EntryKind::Songs ? device_.RequestSongList(state_.DeviceSongList)
                                               : device_.RequestPatternList(state_.DevicePatternList);
  if (listed) {
    // Refilling keeps the chosen slot, and Paint must follow so that the next size check uses the
    // new free memory. Without a new list, both stay as they were.
    FillEntryList(destination_, state_, destinationIndex_, kind_);
    Paint();
  }
  return sent == 1 && listed == 1;
}

bool CBulkItemSendDlg::SourceSongNotes(CSongNotes& notes) {
  return CBulkFileService(frontEnd_).SongNotes(path_, sourceIndex_, notes);
}
