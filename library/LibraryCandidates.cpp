/*
 * Turns songs and styles into candidates for the library. BulkFileCandidates walks the file's two
 * lists, songs first, and hands each song to SongCandidate, which also decodes its notes; styles
 * are built in place and keep zero figures.
 */
#include "LibraryCandidates.h"

#include "DiffBulkFiles.h"
#include "ItemBlocks.h"
#include "ShownNumber.h"
#include "SongNotes.h"

CLibraryCandidate SongCandidate(CItemBlocks blocks, const CLibrarySource& source, const std::string& listName) {
  CLibraryCandidate candidate;
  candidate.kind = EItemKind::Song;
  for (auto& block : blocks) MoveBlockToSlot(block, 0);
  candidate.blocks = std::move(blocks);
  CSongNotes notes;
  // A song whose notes cannot be decoded is still kept, without its figures.
  if (DecodeSongNotes(candidate.blocks, notes) == ConversionResult::Done) candidate.figures = notes.figures;
  // Taken whatever the decoder returned. Only an empty name gives way to listName; one of spaces
  // stays.
  candidate.name = notes.name.empty() ? listName : notes.name;
  candidate.source = source;
  return candidate;
}

std::vector<CLibraryCandidate> BulkFileCandidates(std::span<const uint8_t> file, const CLibrarySource& source) {
  std::vector<CLibraryCandidate> candidates;
  CBulkFileContents contents;
  // An unreadable file gives the same empty list as one without items.
  if (!ReadBulkFileContents(file, contents)) return candidates;
  for (size_t i = 0; i < contents.songs.size(); ++i) {
    auto& song = contents.songs[i];
    // Skipped entries still count in i, so with only entries 0 and 2 filled, ShownNumber gets 0
    // and 2.
    if (song.blocks.empty()) continue;
    CLibrarySource seen = source;
    seen.slot = ShownNumber(static_cast<int>(i));
    candidates.push_back(SongCandidate(std::move(song.blocks), seen, song.name));
  }
  for (size_t i = 0; i < contents.styles.size(); ++i) {
    auto& style = contents.styles[i];
    if (style.blocks.empty()) continue;
    CLibraryCandidate candidate;
    candidate.kind = EItemKind::Style;
    candidate.name = style.name;
    for (auto& block : style.blocks) MoveBlockToSlot(block, 0);
    candidate.blocks = std::move(style.blocks);
    candidate.source = source;
    candidate.source.slot = ShownNumber(static_cast<int>(i));
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}
