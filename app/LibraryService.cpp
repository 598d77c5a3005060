#include "LibraryService.h"

#include <filesystem>
#include <set>

#include "CheckBulkFile.h"
#include "ComposeBulkFile.h"
#include "ConvertSongToSmf.h"
#include "DialogTexts.h"
#include "DiffBulkFiles.h"
#include "LibraryCandidates.h"
#include "LibraryPath.h"
#include "MessageTexts.h"
#include "ListEntry.h"
#include "MessageWatch.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "ShownNumber.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "WriteFileSafely.h"

namespace {

bool IsMidiFile(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
}

CLibrarySource SourceOf(const std::string& path) {
  CLibrarySource source;
  std::error_code code;
  const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), code);
  source.path = code ? path : Utf8FromPath(absolute.lexically_normal());
  if (const int64_t time = FileModificationTime(path); time >= 0) source.fileTime = time;
  return source;
}

}  // namespace

std::string LibraryItemLabel(int64_t id) { return kShownLibraryItem + std::to_string(id); }

std::string LibraryItemShownName(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos ? kShownNoName : name;
}

CLibraryService::CLibraryService(IFrontEnd& frontEnd, std::string path)
    : frontEnd_(frontEnd), path_(path.empty() ? DefaultLibraryPath() : std::move(path)) {}

bool CLibraryService::Open() {
  std::string error;
  if (library_.Open(path_, error)) return true;
  Fail(error);
  return false;
}

bool CLibraryService::AddFiles(const std::vector<std::string>& paths, std::vector<CLibraryFileAdded>& added) {
  added.clear();
  bool all = true;
  for (const std::string& path : paths) {
    CLibraryFileAdded file;
    file.path = path;
    if (AddFile(path, file)) {
      added.push_back(std::move(file));
    } else {
      all = false;
    }
  }
  return all;
}

bool CLibraryService::AddFile(const std::string& path, CLibraryFileAdded& added) {
  CMessageWatch watch(frontEnd_, path + ": ");
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.empty()) {
    watch.ShowMessage(kMessageCannotOpenFile, {});
    return false;
  }
  const CLibrarySource source = SourceOf(path);
  std::vector<CLibraryCandidate> candidates;
  if (IsMidiFile(bytes)) {
    added.midiFile = true;
    // The encoder tells the current front end; the watch names the file and notes it.
    IFrontEnd& previous = CurrentFrontEnd();
    SetCurrentFrontEnd(&watch);
    CSongData song;
    const int encoded = EncodeSmfFile(path, song, &added.report);
    SetCurrentFrontEnd(&previous);
    if (!encoded) {
      if (!watch.Shown()) watch.ShowMessage(kMessageCannotOpenFile, {});
      return false;
    }
    const int32_t size = CountSongBlocks(song);
    if (size == 0) {
      watch.ShowMessage(kNoDataToBeSent, {});
      return false;
    }
    if (size > kDeviceMemoryBlocks) {
      watch.ShowMessage(kFileSizeTooLarge, {});
      return false;
    }
    CItemBlocks blocks;
    for (const CDataBlock& block : BuildSongSendBlocks(song, 0)) blocks.emplace_back(block.begin(), block.end());
    candidates.push_back(SongCandidate(std::move(blocks), source));
  } else {
    if (!CheckBulkFile(watch, path)) return false;
    candidates = BulkFileCandidates(bytes, source);
  }

  std::vector<CLibraryAddOutcome> outcomes;
  std::string error;
  if (!library_.Add(candidates, outcomes, error)) {
    watch.ShowMessage(error, {});
    return false;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    const CLibraryCandidate& candidate = candidates[i];
    added.items.push_back({outcomes[i], candidate.kind, candidate.name, static_cast<int32_t>(candidate.blocks.size()),
                           candidate.source});
  }
  return true;
}

bool CLibraryService::List(const CLibraryQuery& query, std::vector<CLibraryItem>& items) {
  std::string error;
  if (library_.List(query, items, error)) return true;
  Fail(error);
  return false;
}

bool CLibraryService::Show(int64_t id, CLibraryItem& item, std::vector<CLibrarySource>& sources) {
  std::string error;
  bool found = false;
  if (!library_.Find(id, item, sources, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) Fail(kMessageNoLibraryItem + LibraryItemLabel(id) + kMessageNoLibraryItemEnd);
  return found;
}

bool CLibraryService::Remove(int64_t id) {
  std::string error;
  bool found = false;
  if (!library_.Remove(id, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) Fail(kMessageNoLibraryItem + LibraryItemLabel(id) + kMessageNoLibraryItemEnd);
  return found;
}

bool CLibraryService::ItemBlocks(int64_t id, CLibraryItem& item, CItemBlocks& blocks) {
  std::vector<CLibrarySource> sources;
  if (!Show(id, item, sources)) return false;
  std::string error;
  bool found = false;
  if (!library_.Blocks(id, blocks, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) Fail(kMessageNoLibraryItem + LibraryItemLabel(id) + kMessageNoLibraryItemEnd);
  return found;
}

bool CLibraryService::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (const CFileWriteFailure failure = WriteFileSafely(path, bytes)) {
    ShowWriteFailure(frontEnd_, path, failure);
    return false;
  }
  return true;
}

bool CLibraryService::ExportSmf(int64_t id, const std::string& path, bool kqHeader) {
  CLibraryItem item;
  CItemBlocks blocks;
  if (!ItemBlocks(id, item, blocks)) return false;
  if (item.kind != ELibraryKind::Song) {
    Fail(LibraryItemLabel(id) + kMessageStyleIsNoSmf);
    return false;
  }
  CSongData song;
  for (const auto& block : blocks) song.AddBlock(block.data(), block.size());
  std::vector<uint8_t> smf;
  if (!ConvertSongToSmf(song, kqHeader ? 1 : 0, smf)) return false;  // it said why
  return WriteFile(path, smf);
}

bool CLibraryService::ItemBulkFile(int64_t id, int number, ELibraryKind& kind, std::vector<uint8_t>& bytes) {
  CLibraryItem item;
  CItemBlocks blocks;
  if (!ItemBlocks(id, item, blocks)) return false;
  kind = item.kind;
  bytes = ComposeBulkFile({{item.kind, IndexOfShownNumber(number), item.name, std::move(blocks)}}, {});
  return true;
}

bool CLibraryService::ExportBulkFile(int64_t id, const std::string& path) {
  ELibraryKind kind;
  std::vector<uint8_t> bytes;
  return ItemBulkFile(id, 1, kind, bytes) && WriteFile(path, bytes);
}

bool CLibraryService::Build(const std::string& path, const std::vector<CLibraryBuildSlot>& slots,
                            const std::string& systemFrom) {
  std::vector<CComposedItem> items;
  std::set<std::pair<ELibraryKind, int>> taken;
  for (const CLibraryBuildSlot& slot : slots) {
    const char* kind = LibraryKindName(slot.kind);
    const int most = slot.kind == ELibraryKind::Song ? kSongCount : kPatternCount;
    if (slot.number < 1 || slot.number > most) {
      Fail(std::string(kind) + " " + std::to_string(slot.number) + ": " + kind + kMessageSlotsAreNumbered +
           std::to_string(most) + ".");
      return false;
    }
    if (!taken.insert({slot.kind, slot.number}).second) {
      Fail(std::string(kind) + " " + std::to_string(slot.number) + kMessageSlotGivenTwice);
      return false;
    }
    CComposedItem composed;
    CLibraryItem item;
    if (!ItemBlocks(slot.id, item, composed.blocks)) return false;
    if (item.kind != slot.kind) {
      Fail(LibraryItemLabel(slot.id) + kMessageItemIsA + LibraryKindName(item.kind) + kMessageItemIsNotA + kind + ".");
      return false;
    }
    composed.kind = slot.kind;
    composed.slot = IndexOfShownNumber(slot.number);
    composed.name = item.name;
    items.push_back(std::move(composed));
  }
  const int32_t used = ComposedBlocks(items);
  if (used > kDeviceMemoryBlocks) {
    Fail(kMessageItemsTake + std::to_string(used) + kShownBlocks + ", " + std::to_string(used - kDeviceMemoryBlocks) +
         kMessageItemsTakeMore + std::to_string(kDeviceMemoryBlocks) + kShownBlocks + ".");
    return false;
  }
  CItemBlocks systemBlocks;
  if (!systemFrom.empty()) {
    CMessageWatch watch(frontEnd_, systemFrom + ": ");
    std::vector<uint8_t> bytes;
    CBulkFileContents contents;
    if (!CheckBulkFile(watch, systemFrom)) return false;
    if (!ReadWholeFile(systemFrom, bytes) || !ReadBulkFileContents(bytes, contents)) {
      watch.ShowMessage(kMessageCannotOpenFile, {});
      return false;
    }
    systemBlocks = std::move(contents.systemBlocks);
  }
  return WriteFile(path, ComposeBulkFile(items, systemBlocks));
}

bool CLibraryService::SongNotes(int64_t id, CSongNotes& notes) {
  CLibraryItem item;
  CItemBlocks blocks;
  if (!ItemBlocks(id, item, blocks)) return false;
  if (item.kind != ELibraryKind::Song) {
    Fail(LibraryItemLabel(id) + kMessageStyleHasNoPianoRoll);
    return false;
  }
  return DecodeSongNotes(blocks, notes);  // the decoder said why when it gave up
}
