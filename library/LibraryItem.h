#pragma once
// What the library keeps of one song or user style, and where it was seen.

#include <cstdint>
#include <string>
#include <vector>

#include "ItemKind.h"

// An item's name as lists show it: "(none)" for one that is empty or only the padding spaces.
std::string LibraryItemShownName(const std::string& name);

// A song's or style's data blocks, each the whole message as the device sent it, with the slot
// number taken out of the address (see ItemBlocks.h).
using CItemBlocks = std::vector<std::vector<uint8_t>>;

// Where an item was seen: a bulk file's song or style, or a MIDI file.
struct CLibrarySource {
  std::string path;  // absolute
  int slot = 0;      // 1-20 or 1-64 as the lists number them; 0 for a MIDI file
  int64_t fileTime = 0;   // the file's modification time, seconds since 1970
  int64_t addedTime = 0;  // when it was added, seconds since 1970
};

// What the decoder tells of a song; zero for styles.
struct CSongFigures {
  int32_t notes = 0;
  int32_t bars = 0;
  double seconds = 0;
};

// One item about to be added.
struct CLibraryCandidate {
  EItemKind kind = EItemKind::Song;
  std::string name;
  CItemBlocks blocks;
  CSongFigures figures;
  CLibrarySource source;  // addedTime is set by the library
};

// One item as the library lists it.
struct CLibraryItem {
  int64_t id = 0;
  EItemKind kind = EItemKind::Song;
  std::string name;
  int32_t blocks = 0;  // size in blocks of 128 bytes
  CSongFigures figures;
  int32_t sourceCount = 0;
  CLibrarySource newestSource;  // the one added last
  std::string damage;  // empty for a sound item; else what is wrong (a library of an older version)
};

// What adding one candidate did.
struct CLibraryAddOutcome {
  int64_t id = 0;
  std::string name;        // the library item's own, which an item already there keeps
  bool newItem = false;    // the content was not there before
  bool newSource = false;  // nor was this file's slot among its sources
};
