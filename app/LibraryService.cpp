/*
 * Moves songs and styles between files and the item library: it takes them in from MIDI and bulk
 * files, lists and removes them, and writes them out as MIDI files or newly composed bulk files.
 * Damage is looked for in both directions: AddFile turns away bulk file items with findings, and
 * the exports get their blocks through ItemBlocks, which refuses damaged ones. A composed bulk
 * file must also pass PassesVerify before it is put in place. The library has to be opened first,
 * which AddSavedBackup does itself. Failures are shown through the front end and returned as
 * false, though PictureNotes gives some reasons back as text.
 */
#include "LibraryService.h"

#include <filesystem>
#include <map>
#include <set>

#include "BulkFileLayout.h"
#include "CheckBulkFile.h"
#include "ComposeBulkFile.h"
#include "ConvertSongToSmf.h"
#include "DataBlock.h"
#include "DialogTexts.h"
#include "DiffBulkFiles.h"
#include "ItemCheck.h"
#include "ItemKind.h"
#include "LibraryCandidates.h"
#include "LibraryPath.h"
#include "MessageTexts.h"
#include "PrintableText.h"
#include "ListEntry.h"
#include "MessageWatch.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "ShownNumber.h"
#include "SmfEncoder.h"
#include "SongBlocks.h"
#include "SongData.h"
#include "VerifyBulkFile.h"
#include "WriteFileSafely.h"

namespace {

bool IsMidiFile(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
}

CLibrarySource SourceOf(const std::string& path) {
  CLibrarySource source;
  std::error_code code;
  const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), code);
  // When no absolute path can be formed, the path stays as it was given. lexically_normal works on
  // the text alone, so symbolic links are not resolved.
  source.path = code ? path : Utf8FromPath(absolute.lexically_normal());
  // A negative time means the file's time could not be had, and fileTime then keeps its default.
  if (const int64_t time = FileModificationTime(path); time >= 0) source.fileTime = time;
  return source;
}

using CItemKey = std::pair<EItemKind, int>;  // kind and 0-based slot

// The song or style a finding of verify is about, as ReadBulkFileContents files the records: a
// record's by its address, a list entry's by its place. False for the rest of the file.
bool FindingItem(std::span<const uint8_t> file, const CBulkFinding& finding, CItemKey& key) {
  const size_t offset = static_cast<size_t>(finding.offset);
  if (finding.record == 0) {
    // With nothing behind the records offset there is no item to blame, so the finding belongs to
    // the file as a whole.
    if (file.size() <= kBulkRecordsOffset) return false;
    if (offset >= kBulkSongListOffset && offset < kBulkSongListOffset + kSongCount * kListEntrySize) {
      // The integer division maps every byte of an entry to that entry's slot: an offset of 2 *
      // kListEntrySize + 1 from the start of the list gives index 2.
      key = {EItemKind::Song, static_cast<int>((offset - kBulkSongListOffset) / kListEntrySize)};
      return true;
    }
    if (offset >= kBulkPatternListOffset && offset < kBulkPatternListOffset + kPatternCount * kListEntrySize) {
      key = {EItemKind::Style, static_cast<int>((offset - kBulkPatternListOffset) / kListEntrySize)};
      return true;
    }
    return false;
  }
  // Eight bytes are needed because record[7] is read below. The subtraction is done after the
  // offset is known to lie inside the file, so it cannot wrap.
  if (offset >= file.size() || file.size() - offset < 8) return false;
  const uint8_t* record = file.data() + offset;
  if (record[0] != 0xF0 || record[1] != kMakerId || record[2] != 0x00 || record[3] != kModelId) return false;
  // Byte 6 tells songs from patterns and byte 7 is the slot index from 0. It is checked against
  // the count of its kind, so a key made here is within range.
  if (record[6] == kAddressSong && record[7] < kSongCount) {
    key = {EItemKind::Song, record[7]};
    return true;
  }
  if (record[6] == kAddressPattern && record[7] < kPatternCount) {
    key = {EItemKind::Style, record[7]};
    return true;
  }
  return false;
}

// Verify's findings by the song or style they are about.
std::map<CItemKey, std::vector<std::string>> ItemFindings(std::span<const uint8_t> file,
                                                          const CBulkFileVerdict& verdict) {
  std::map<CItemKey, std::vector<std::string>> findings;
  for (const CBulkFinding& finding : verdict.findings) {
    CItemKey key;
    // The key is set only when FindingItem returns true; findings about the rest of the file are
    // left out of the map.
    if (FindingItem(file, finding, key)) findings[key].push_back(finding.Describe());
  }
  return findings;
}

// The first reason and how many more there are: "record 9 (offset 3040): ... (and 2 more findings)".
std::string FirstOf(const std::vector<std::string>& reasons) {
  if (reasons.empty()) return {};
  std::string text = reasons.front();
  // With three reasons the text carries the first one and a `more` of 2.
  if (reasons.size() > 1) text = Format(kMessageAndMore, {{"finding", text}, {"more", reasons.size() - 1}});
  return text;
}

// " "RAIN"", the name as lists show it without the padding spaces.
std::string Quoted(const std::string& name) {
  std::string shown = LibraryItemShownName(name);
  // For a name of spaces alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // whole text is erased and empty quotes remain.
  shown.erase(shown.find_last_not_of(' ') + 1);
  return " \"" + shown + "\"";
}

// A message that quotes names: one read from a file may hold any byte, and messages reach
// terminals.
std::string Printable(const std::string& text) { return PrintableText(text); }

}  // namespace

std::string LibraryItemLabel(int64_t id) { return Format(kShownLibraryItem, {{"id", id}}); }

// An empty path selects the default library. The library itself is opened later, by Open.
CLibraryService::CLibraryService(IFrontEnd& frontEnd, std::string path)
    : frontEnd_(frontEnd), path_(path.empty() ? DefaultLibraryPath() : std::move(path)) {}

bool CLibraryService::Open() {
  std::string error;
  if (library_.Open(path_, error)) return true;
  Fail(error);
  return false;
}

// A file that fails does not stop the ones after it. The result is true only when every file went
// in and none of their items was refused; `added` also holds the files that went in with some
// items refused, so a false result does not mean that nothing was added.
bool CLibraryService::AddFiles(const std::vector<std::string>& paths, std::vector<CLibraryFileAdded>& added) {
  added.clear();
  bool all = true;
  for (const std::string& path : paths) {
    CLibraryFileAdded file;
    file.path = path;
    if (AddFile(path, file)) {
      all = all && file.refused.empty();
      added.push_back(std::move(file));
    } else {
      all = false;
    }
  }
  return all;
}

bool CLibraryService::AddSavedBackup(const std::string& path) {
  std::vector<CLibraryFileAdded> added;
  // When the library does not open, AddFiles is not reached and `added` stays empty, so that case
  // too ends with the message below.
  if (Open() && AddFiles({path}, added)) return true;
  // Items refused for damage were named one by one, and the file's others are in the library.
  if (added.empty()) Fail(Format(kMessageBackupKept, {{"file", path}}));
  return false;
}

// The first bytes of the file choose the way. A MIDI file gives one song or fails as a whole,
// while the items of a bulk file are judged one by one and the refused ones are left behind. Both
// ways end in a single library_.Add.
bool CLibraryService::AddFile(const std::string& path, CLibraryFileAdded& added) {
  CMessageWatch watch(frontEnd_, path + ": ");
  std::vector<uint8_t> bytes;
  CFileError readError;
  // An empty file gets the same message as one that cannot be read; the system's reason follows
  // only if reading really failed.
  if (!ReadWholeFile(path, bytes, &readError) || bytes.empty()) {
    watch.ShowMessage(Tr(kMessageCannotOpenFile), {});
    // The command line names the system's reason, as for every other file it cannot open.
    if (readError.Failed()) watch.ShowMessageDetail(path + ": " + readError.reason);
    return false;
  }
  const CLibrarySource source = SourceOf(path);
  std::vector<CLibraryCandidate> candidates;
  if (IsMidiFile(bytes)) {
    added.midiFile = true;
    CSongData song;
    // The encoder is given the path, so for a MIDI file the bytes read above serve only to
    // recognise the format.
    const ConversionResult encoded = EncodeSmfFile(path, song, &added.report);
    if (encoded != ConversionResult::Done) {
      watch.ShowMessage(ConversionMessage(encoded), {});
      return false;
    }
    const int32_t size = CountSongBlocks(song);
    if (size == 0) {
      watch.ShowMessage(Tr(kNoDataToBeSent), {});
      return false;
    }
    if (size > kDeviceMemoryBlocks) {
      watch.ShowMessage(Tr(kFileSizeTooLarge), {});
      return false;
    }
    CItemBlocks blocks;
    // A MIDI file brings no slot of its own, so the blocks are built for slot index 0.
    for (const CDataBlock& block : BuildSongSendBlocks(song, 0)) blocks.emplace_back(block.begin(), block.end());
    candidates.push_back(SongCandidate(std::move(blocks), source));
  } else {
    if (!CheckBulkFile(watch, path)) return false;
    candidates = BulkFileCandidates(bytes, source);
    // What verify would find in a song or style keeps it out; the file's others still count.
    const CBulkFileVerdict verdict = VerifyBulkImage(bytes);
    const auto findings = ItemFindings(bytes, verdict);
    std::vector<CLibraryCandidate> sound;
    for (CLibraryCandidate& candidate : candidates) {
      // source.slot counts from 1 and the keys of the findings from 0, so a candidate from slot 3
      // is looked up under index 2.
      const CItemKey key{candidate.kind, IndexOfShownNumber(candidate.source.slot)};
      std::string reason;
      if (const auto found = findings.find(key); found != findings.end()) reason = FirstOf(found->second);
      // ItemDamage is asked only when verify had nothing to say, so a finding of verify is the
      // reason shown when both would object.
      if (reason.empty()) reason = ItemDamage(candidate.kind, candidate.blocks);
      if (reason.empty()) {
        sound.push_back(std::move(candidate));
      } else {
        // The candidate was not moved from on this branch, so its name and slot can still be read.
        added.refused.push_back({candidate.kind, candidate.name, candidate.source.slot, reason});
      }
    }
    // A list entry whose blocks are all missing brought no candidate, but is no less damaged.
    for (const auto& [key, reasons] : findings) {
      const auto& items = key.first == EItemKind::Song ? verdict.songs : verdict.styles;
      // The index is within the count of its kind, because FindingItem makes no key beyond it.
      const CBulkItemSummary& item = items[static_cast<size_t>(key.second)];
      // Findings on items that do have blocks in the file are passed over here, as those were
      // judged with the candidates above and would be reported twice.
      if (item.fileBlocks == 0 && item.listBlocks > 0)
        added.refused.push_back({key.first, item.name, ShownNumber(key.second), FirstOf(reasons)});
    }
    // Refused items are shown but do not make this method fail. AddFiles looks at `refused` to
    // bring its own result down to false.
    for (const CLibraryRefusedItem& item : added.refused) {
      watch.ShowMessage(Format(item.kind == EItemKind::Song ? kMessageSongNotAdded : kMessageStyleNotAdded,
                               {{"number", item.slot}, {"name", Printable(Quoted(item.name))}, {"reason", Printable(item.reason)}}),
                        {});
    }
    candidates = std::move(sound);
  }

  std::vector<CLibraryAddOutcome> outcomes;
  std::string error;
  if (!library_.Add(candidates, outcomes, error)) {
    watch.ShowMessage(error, {});
    return false;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    const CLibraryCandidate& candidate = candidates[i];
    // Outcomes are matched to candidates by position, so Add has to return them in the order of
    // the candidates. The candidates must also still hold their blocks here, as the block count is
    // taken from them.
    added.items.push_back({outcomes[i], candidate.kind, outcomes[i].name,
                           static_cast<int32_t>(candidate.blocks.size()), candidate.source});
  }
  return true;
}

bool CLibraryService::List(const CLibraryQuery& query, std::vector<CLibraryItem>& items) {
  std::string error;
  if (library_.List(query, items, error)) return true;
  Fail(error);
  return false;
}

// Two different failures end in false: the library could not be read, or it was read and has no
// such id. Each has its own message, so callers add none.
bool CLibraryService::Show(int64_t id, CLibraryItem& item, std::vector<CLibrarySource>& sources) {
  std::string error;
  bool found = false;
  if (!library_.Find(id, item, sources, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) Fail(Format(kMessageNoLibraryItem, {{"id", id}}));
  return found;
}

bool CLibraryService::DamagedItems(std::vector<CLibraryItem>& items) {
  if (!List({}, items)) return false;
  // An empty damage text marks a whole item; dropping those leaves the damaged ones in the order
  // List gave them.
  std::erase_if(items, [](const CLibraryItem& item) { return item.damage.empty(); });
  return true;
}

bool CLibraryService::Remove(int64_t id) {
  std::string error;
  bool found = false;
  if (!library_.Remove(id, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) Fail(Format(kMessageNoLibraryItem, {{"id", id}}));
  return found;
}

// Fetches the blocks without judging them. ItemBlocks and PictureNotes look for damage afterwards,
// each reporting it in its own way.
bool CLibraryService::LoadBlocks(int64_t id, CItemBlocks& blocks) {
  std::string error;
  bool found = false;
  if (!library_.Blocks(id, blocks, found, error)) {
    Fail(error);
    return false;
  }
  if (!found) {
    Fail(Format(kMessageNoLibraryItem, {{"id", id}}));
    return false;
  }
  return true;
}

// ExportSmf, ItemBulkFile, Build and SongNotes get their blocks here, so a damaged item stops them
// before anything is written or decoded. For a damaged item both outputs are already filled when
// false is returned, so callers must go by the result and not by the contents.
bool CLibraryService::ItemBlocks(int64_t id, CLibraryItem& item, CItemBlocks& blocks) {
  std::vector<CLibrarySource> sources;
  if (!Show(id, item, sources)) return false;
  if (!LoadBlocks(id, blocks)) return false;
  // An older version took in items that are not whole; none of them leaves the library.
  if (const std::string damage = ItemDamage(item.kind, blocks); !damage.empty()) {
    Fail(Format(kMessageItemIsDamaged, {{"id", id}, {"name", Printable(Quoted(item.name))}, {"damage", Printable(damage)}}));
    return false;
  }
  return true;
}

// Shows the first finding only, and tries to name the library item it is about, so that the user
// knows which one to leave out. `label` serves the messages alone: it is a path for a file being
// written and an item label for an image in memory.
bool CLibraryService::PassesVerify(const std::string& label, const std::vector<uint8_t>& bytes,
                                   const std::vector<CPlacedItem>& items) {
  const CBulkFileVerdict verdict = VerifyBulkImage(bytes);
  if (verdict.Clean()) return true;
  const CBulkFinding& finding = verdict.findings.front();
  const std::string described = Printable(finding.Describe());
  CItemKey key;
  if (FindingItem(bytes, finding, key)) {
    for (const CPlacedItem& placed : items) {
      // Placed items carry the number people see and the key an index from 0, so number 8 matches
      // index 7. Kind is compared too, as a song and a style may share a number.
      if (placed.slot.kind == key.first && IndexOfShownNumber(placed.slot.number) == key.second) {
        Fail(Format(key.first == EItemKind::Song ? kMessageWouldNotVerifySong : kMessageWouldNotVerifyStyle,
                    {{"file", Printable(label)},
                     {"id", placed.slot.id},
                     {"name", Printable(Quoted(placed.name))},
                     {"number", placed.slot.number},
                     {"finding", described}}));
        return false;
      }
    }
  }
  // Reached when the finding concerns no particular item, or a slot that none of the placed items
  // fills.
  Fail(Format(kMessageWouldNotVerify, {{"file", Printable(label)}, {"finding", described}}));
  return false;
}

bool CLibraryService::WriteVerifiedBulkFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                            const std::vector<CPlacedItem>& items) {
  // What is checked is what the disk gives back, before the rename puts it in place.
  CAtomicFileWriter writer(path);
  if (!writer.Open()) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotOpenFile), path, writer.LastError().reason);
    return false;
  }
  std::vector<uint8_t> written;
  // The order matters: without the flush, bytes could still sit in a buffer and the read would
  // bring back an incomplete file. A failure in any of the three steps ends the attempt.
  if (!writer.Write(bytes.data(), bytes.size()) || !writer.File().Flush() ||
      !ReadWholeFile(writer.TemporaryPath(), written)) {
    // The reason is copied first, so the message does not depend on what Abandon does to the
    // writer's last error.
    const std::string reason = writer.LastError().reason;
    writer.Abandon();
    ShowFileMessage(frontEnd_, Tr(kMessageCannotWriteFile), path, reason);
    return false;
  }
  // The bytes read back are judged, not the ones passed in, so a difference that arose in writing
  // is examined as well.
  if (!PassesVerify(path, written, items)) {
    writer.Abandon();
    return false;
  }
  if (!writer.Commit()) {
    ShowFileMessage(frontEnd_, Tr(kMessageCannotWriteFile), path, writer.LastError().reason);
    return false;
  }
  return true;
}

bool CLibraryService::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The failure object tests true when something went wrong, and the message is built from it.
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
  // This comes after ItemBlocks, so a damaged style is reported as damaged and not as the wrong
  // kind.
  if (item.kind != EItemKind::Song) {
    Fail(Format(kMessageStyleIsNoSmf, {{"id", id}}));
    return false;
  }
  CSongData song;
  for (const auto& block : blocks) {
    if (!song.AddBlock(block.data(), block.size())) {
      Fail(Tr(kMessageNotEnoughMemory));
      return false;
    }
  }
  std::vector<uint8_t> smf;
  if (const ConversionResult converted = ConvertSongToSmf(song, kqHeader ? 1 : 0, smf);
      converted != ConversionResult::Done) {
    Fail(ConversionMessage(converted));
    return false;
  }
  // A MIDI file is written without the read-back check of WriteVerifiedBulkFile, which judges bulk
  // images.
  return WriteFile(path, smf);
}

// Composes in memory a bulk file that holds this one item and no system blocks. `number` counts
// from 1 and must be a valid slot for the item's kind. `kind` and `bytes` are already set when the
// verification fails, so callers must not use them after a false result.
bool CLibraryService::ItemBulkFile(int64_t id, int number, EItemKind& kind, std::vector<uint8_t>& bytes) {
  CLibraryItem item;
  CItemBlocks blocks;
  if (!ItemBlocks(id, item, blocks)) return false;
  kind = item.kind;
  bytes = ComposeBulkFile({{item.kind, IndexOfShownNumber(number), item.name, std::move(blocks)}}, {});
  return PassesVerify(LibraryItemLabel(id), bytes, {{{item.kind, number, id}, item.name}});
}

bool CLibraryService::ExportBulkFile(int64_t id, const std::string& path) {
  EItemKind kind;
  std::vector<uint8_t> bytes;
  if (!ItemBulkFile(id, 1, kind, bytes)) return false;
  CLibraryItem item;
  std::vector<CLibrarySource> sources;
  // ItemBulkFile hands back the kind and the bytes but not the name, so the item is looked up
  // again for the messages. The image was verified in memory and is verified once more from the
  // disk.
  return Show(id, item, sources) && WriteVerifiedBulkFile(path, bytes, {{{kind, 1, id}, item.name}});
}

// Checks every slot and loads every item before the file is opened for writing, so a wrong slot, a
// damaged item or too large a total leaves nothing half written. The first problem ends the build.
bool CLibraryService::Build(const std::string& path, const std::vector<CLibraryBuildSlot>& slots,
                            const std::string& systemFrom) {
  std::vector<CComposedItem> items;
  std::vector<CPlacedItem> placed;
  std::set<std::pair<EItemKind, int>> taken;
  for (const CLibraryBuildSlot& slot : slots) {
    const bool song = slot.kind == EItemKind::Song;
    const int most = song ? kSongCount : kPatternCount;
    if (slot.number < 1 || slot.number > most) {
      Fail(Format(song ? kMessageSongSlotsAreNumbered : kMessageStyleSlotsAreNumbered,
                  {{"number", slot.number}, {"count", most}}));
      return false;
    }
    // insert gives false in `second` for a pair that is already there. The kind is part of the
    // pair, so song 3 and style 3 may both be given, but not song 3 twice.
    if (!taken.insert({slot.kind, slot.number}).second) {
      Fail(Format(song ? kMessageSongGivenTwice : kMessageStyleGivenTwice, {{"number", slot.number}}));
      return false;
    }
    CComposedItem composed;
    CLibraryItem item;
    if (!ItemBlocks(slot.id, item, composed.blocks)) return false;
    // The range check above relied on the kind the caller named, so the item has to be of that
    // kind before it is placed.
    if (item.kind != slot.kind) {
      Fail(Format(song ? kMessageItemIsAStyleNotASong : kMessageItemIsASongNotAStyle, {{"id", slot.id}}));
      return false;
    }
    composed.kind = slot.kind;
    composed.slot = IndexOfShownNumber(slot.number);
    composed.name = item.name;
    items.push_back(std::move(composed));
    placed.push_back({slot, item.name});
  }
  const int32_t used = ComposedBlocks(items);
  // Items that fit one by one may be too large together. A total equal to the memory passes; one
  // that is 5 blocks above it is refused with an `over` of 5.
  if (used > kDeviceMemoryBlocks) {
    Fail(Format(kMessageItemsTake, {{"used", used}, {"over", used - kDeviceMemoryBlocks}, {"memory", kDeviceMemoryBlocks}}));
    return false;
  }
  CItemBlocks systemBlocks;
  // From this file only the system blocks are used; its songs and styles are dropped. Without a
  // file the result is composed with no system blocks.
  if (!systemFrom.empty()) {
    CMessageWatch watch(frontEnd_, systemFrom + ": ");
    std::vector<uint8_t> bytes;
    CBulkFileContents contents;
    if (!CheckBulkFile(watch, systemFrom)) return false;
    if (!ReadWholeFile(systemFrom, bytes) || !ReadBulkFileContents(bytes, contents)) {
      watch.ShowMessage(Tr(kMessageCannotOpenFile), {});
      return false;
    }
    systemBlocks = std::move(contents.systemBlocks);
  }
  // `placed` goes along so that a finding in the written file can be traced to the library item in
  // that slot.
  return WriteVerifiedBulkFile(path, ComposeBulkFile(items, systemBlocks), placed);
}

// For a caller that shows text where the picture would be: a style, a damaged song or a failed
// decoding is explained in whyNot without a message. An unknown id or a library that cannot be
// read is still shown as a message and leaves whyNot empty.
bool CLibraryService::PictureNotes(int64_t id, CSongNotes& notes, std::string& whyNot) {
  whyNot.clear();
  CLibraryItem item;
  std::vector<CLibrarySource> sources;
  if (!Show(id, item, sources)) return false;
  if (item.kind != EItemKind::Song) {
    whyNot = Tr(kHintStyleHasNoNotes);
    return false;
  }
  CItemBlocks blocks;
  // LoadBlocks is called directly because ItemBlocks would show the damage as a message.
  if (!LoadBlocks(id, blocks)) return false;
  if (const std::string damage = ItemDamage(item.kind, blocks); !damage.empty()) {
    whyNot = Format(kHintSongDamaged, {{"damage", Printable(damage)}});
    return false;
  }
  // The decoder gives up only when memory runs out, which says nothing about this song: the
  // picture's place says that it could not be decoded instead.
  const bool decoded = DecodeSongNotes(blocks, notes) == ConversionResult::Done;
  if (!decoded) whyNot = Tr(kHintSongNotDecoded);
  return decoded;
}

// Decodes like PictureNotes, but shows every failure as a message, damage included, since the
// caller gets no text back.
bool CLibraryService::SongNotes(int64_t id, CSongNotes& notes) {
  CLibraryItem item;
  CItemBlocks blocks;
  if (!ItemBlocks(id, item, blocks)) return false;
  if (item.kind != EItemKind::Song) {
    Fail(Format(kMessageStyleHasNoPianoRoll, {{"id", id}}));
    return false;
  }
  const ConversionResult decoded = DecodeSongNotes(blocks, notes);
  if (decoded == ConversionResult::Done) return true;
  Fail(ConversionMessage(decoded));
  return false;
}
