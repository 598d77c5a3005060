/*
 * Gathers one song's dump in memory, then converts it into a file. The callback given to
 * RunSongDump fills the image and counts its blocks; the code after it judges that count together
 * with the dump's result. The target is opened only once the song has passed, so a failed transfer
 * never touches the disk.
 */
#include <array>
#include <memory>

#include "BulkExchanges.h"
#include "ConvertSongToSmf.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "Lumo8Link.h"
#include "PlatformFile.h"
#include "SaveBulkFile.h"
#include "SongData.h"

int CLumo8Link::ReceiveAndConvertSong(const std::string& path, int song, const CSongListArea& deviceSongList,
                                      int addKqHeader) {
  IFrontEnd& owner = *frontEnd_;
  // Refused before the cursor changes, so there is nothing to undo, and before the number is used
  // to look up the list.
  if (song < 0 || song >= kSongCount) return 0;
  owner.SetCursor(CursorKind::Wait);
  const int32_t expectedBlocks = ListEntry::At(deviceSongList.data(), song).Size();
  std::unique_ptr<CNotice> notice = owner.ShowNotice(NoticeKind::ReceiveProgress);
  notice->SetRange(0, expectedBlocks);

  std::array<uint8_t, 208> buffer{};
  auto image = std::make_unique<CSongData>();
  int32_t received = 0;
  bool outOfMemory = false;
  // Every data message counts as a block, whatever it holds; the song image sorts them out.
  const DumpResult dump = RunSongDump(*this, song, expectedBlocks, buffer.data(),
                                      [&](int32_t length) {
    if (!IsDumpData(buffer.data(), length)) return true;
    if (received >= kMostDumpRecords) return false;
    if (!image->AddBlock(buffer.data(), buffer.size())) {
      outOfMemory = true;
      return false;
    }
    ++received;
    notice->SetPos(received);
    return true;
  });

  // A null message ends quietly, for a stopped dump or a reason already shown.
  const auto fail = [&](const char* message) {
    if (message) owner.ShowMessage(message);
    notice.reset();
    owner.SetCursor(CursorKind::Arrow);
    return 0;
  };
  // Tested first: the callback also returns false at the block limit, so only this flag tells that
  // memory ran out.
  if (outOfMemory) return fail(Tr(kMessageNotEnoughMemory));
  if (dump == DumpResult::Interrupted) return fail(nullptr);
  if (dump == DumpResult::InputLost) return fail(Tr(kMessageInputLost));
  // A dump may end as Complete and still be short: with 81 blocks listed, 80 fail and 81 pass.
  if (dump != DumpResult::Complete || received < expectedBlocks) return fail(Tr(kMessageBulkNotReceived));

  notice->SetPos(expectedBlocks);
  DelayMs(kAfterLastBlockMs);
  notice.reset();

  // Written beside the target and renamed over it only when the whole file is written.
  CAtomicFileWriter file(path);
  if (!file.Open()) {
    ShowFileMessage(owner, Tr(kMessageCannotOpenFile), path, file.LastError().reason);
    return fail(nullptr);
  }
  notice = owner.ShowNotice(NoticeKind::Convert);
  const ConversionResult converted = ConvertSongToSmf(*image, addKqHeader, file.File());
  // Commit runs only after a finished conversion, so a half-converted song never replaces the
  // target.
  if (converted != ConversionResult::Done || !file.Commit()) {
    // A file that could not be written (a full disk) is named with the system's reason.
    const bool writeFailed = file.LastError().Failed();
    // Copied before Abandon, so the report does not depend on what the writer keeps afterwards.
    const std::string reason = file.LastError().reason;
    file.Abandon();
    if (const char* message = ConversionMessage(converted)) owner.ShowMessage(message);
    if (writeFailed) ShowFileMessage(owner, Tr(kMessageCannotWriteFile), path, reason);
    return fail(nullptr);
  }
  notice.reset();
  owner.SetCursor(CursorKind::Arrow);
  return 1;
}
