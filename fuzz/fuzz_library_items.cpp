// A bulk file from anywhere, as the library takes it in: its songs and styles moved to slot 0,
// packed and unpacked, each song decoded and laid out as a piano roll, and all of them composed
// into a memory again, which must hold the same blocks in the same slots.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ComposeBulkFile.h"
#include "DiffBulkFiles.h"
#include "ItemBlocks.h"
#include "LibraryCandidates.h"
#include "PianoRollLayout.h"
#include "RecordingFrontEnd.h"
#include "SongNotes.h"

namespace {

void LayOut(const CItemBlocks& blocks) {
  CSongNotes notes;
  if (!DecodeSongNotes(blocks, notes)) return;
  const CPianoRollLayout layout = LayoutPianoRoll(notes, 960, 540);
  for (const CRollNoteBox& note : layout.notes) {
    const CRollBox& box = note.box;
    if (box.width < 1 || box.height < 1 || box.x < layout.roll.x || box.y < layout.roll.y ||
        box.x + box.width > layout.roll.x + layout.roll.width + 1 || box.y + box.height > layout.roll.y + layout.roll.height)
      std::abort();
  }
  for (const CRollNoteBox& hit : layout.hits) {
    if (hit.box.width < 1 || hit.box.height < 1 || !hit.box.Inside(layout.drumLane)) std::abort();
  }
  for (const CRollLabel& number : layout.barNumbers) {
    if (!number.box.Inside(layout.barRuler)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CRecordingFrontEnd frontEnd;
  SetCurrentFrontEnd(&frontEnd);
  const std::span<const uint8_t> file(data, size);
  std::vector<CLibraryCandidate> candidates = BulkFileCandidates(file, {});
  std::vector<CComposedItem> items;
  for (CLibraryCandidate& candidate : candidates) {
    const std::vector<uint8_t> packed = PackItemBlocks(candidate.blocks);
    CItemBlocks back;
    if (!UnpackItemBlocks(packed.data(), packed.size(), back) || back != candidate.blocks) std::abort();
    for (const auto& block : candidate.blocks) {
      if (block.size() > 7 && block[7] != 0) std::abort();
    }
    if (candidate.kind == ELibraryKind::Song) LayOut(candidate.blocks);
    items.push_back({candidate.kind, candidate.source.slot - 1, candidate.name, std::move(candidate.blocks)});
  }
  CBulkFileContents original;
  if (!ReadBulkFileContents(file, original)) {
    SetCurrentFrontEnd(nullptr);
    return 0;
  }
  // Without a single block to hold, the composed file is its two lists alone.
  const std::vector<uint8_t> composedFile = ComposeBulkFile(items, original.systemBlocks);
  CBulkFileContents composed;
  if (!ReadBulkFileContents(composedFile, composed)) {
    if (ComposedBlocks(items) != 0 || !original.systemBlocks.empty()) std::abort();
    SetCurrentFrontEnd(nullptr);
    return 0;
  }
  // A message cut short by the end of the file has no F7; in a record of its own it runs on
  // into what the records before it left there, as in any saved file, so it cannot compare.
  auto whole = [](const std::vector<CBlockBytes>& blocks) {
    for (const auto& block : blocks) {
      if (block.empty() || block.back() != 0xF7) return false;
    }
    return true;
  };
  for (size_t i = 0; i < original.songs.size(); ++i) {
    if (whole(original.songs[i].blocks) && composed.songs[i].blocks != original.songs[i].blocks) std::abort();
  }
  for (size_t i = 0; i < original.styles.size(); ++i) {
    if (whole(original.styles[i].blocks) && composed.styles[i].blocks != original.styles[i].blocks) std::abort();
  }
  SetCurrentFrontEnd(nullptr);
  return 0;
}
