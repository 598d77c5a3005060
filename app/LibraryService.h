#pragma once
// The library's commands without the device: adding files, listing, showing, exporting, building
// a whole memory and removing. Every failure is shown through the front end and returns false.
// The service owns its open library; the window and each command line run make their own.

#include <cstdint>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "LibraryItem.h"
#include "SmfImportReport.h"
#include "SongLibrary.h"
#include "SongNotes.h"

// One item a file brought, as the add reports it.
struct CLibraryAddedItem {
  CLibraryAddOutcome outcome;
  EItemKind kind = EItemKind::Song;
  std::string name;
  int32_t blocks = 0;
  CLibrarySource source;
};

// A song or style of a file that was not added, and why.
struct CLibraryRefusedItem {
  EItemKind kind = EItemKind::Song;
  std::string name;
  int slot = 0;  // 1-20 or 1-64
  std::string reason;
};

// What one file gave.
struct CLibraryFileAdded {
  std::string path;
  bool midiFile = false;
  CSmfImportReport report;  // what the song could not take over, for a MIDI file
  std::vector<CLibraryAddedItem> items;
  std::vector<CLibraryRefusedItem> refused;  // damaged: each was named in a message
};

// A slot of a memory to build: people's numbers, songs 1-20 and styles 1-64.
struct CLibraryBuildSlot {
  EItemKind kind = EItemKind::Song;
  int number = 0;
  int64_t id = 0;
};

class CLibraryService {
 public:
  explicit CLibraryService(IFrontEnd& frontEnd, std::string path = {});  // empty: the default path

  // Opens (or creates) the library; false after a message.
  bool Open();
  const std::string& Path() const { return path_; }

  // Bulk files (every song and style in them) and MIDI files (encoded as smf2blk does). Each file
  // is one transaction; a file that fails is named in its message and the others still count.
  // A song or style that does not pass verify's checks (framing, checksums, the count of its list
  // entry, a whole last record) is left out and named in a message; the file's others are added.
  // True when every file was added whole.
  bool AddFiles(const std::vector<std::string>& paths, std::vector<CLibraryFileAdded>& added);
  // After a save: opens the library and adds the backup; when that fails, says after the reason
  // that the backup is kept and where.
  bool AddSavedBackup(const std::string& path);
  bool ReadOnly() const { return library_.ReadOnly(); }
  bool List(const CLibraryQuery& query, std::vector<CLibraryItem>& items);
  bool Show(int64_t id, CLibraryItem& item, std::vector<CLibrarySource>& sources);
  bool Remove(int64_t id);
  // The items whose blocks are damaged (a library of an older version took them in).
  bool DamagedItems(std::vector<CLibraryItem>& items);

  // A song as a Standard MIDI File (format 0, 480 ticks a quarter), with the KQ voice data header
  // when asked.
  bool ExportSmf(int64_t id, const std::string& path, bool kqHeader);
  // A bulk file holding the item as song or style 1.
  bool ExportBulkFile(int64_t id, const std::string& path);
  // The bulk file bytes holding the item as song or style `number` (1-20 / 1-64).
  bool ItemBulkFile(int64_t id, int number, EItemKind& kind, std::vector<uint8_t>& bytes);
  // A whole memory. Refused when a slot is given twice, an item is missing or of the other kind,
  // or the items do not fit the device's memory. `systemFrom`, when given, is a bulk file whose
  // system blocks the build takes over.
  bool Build(const std::string& path, const std::vector<CLibraryBuildSlot>& slots, const std::string& systemFrom = {});
  // The song's notes for its picture; false after a message (not a song, not there).
  bool SongNotes(int64_t id, CSongNotes& notes);
  // The same for the library window's picture, which says in its place why there is none: false
  // with `whyNot` set (a style, a damaged song, one the decoder gave up on) and no message; false
  // with `whyNot` empty after a message (the library could not be read, the item is gone).
  bool PictureNotes(int64_t id, CSongNotes& notes, std::string& whyNot);

 private:
  bool AddFile(const std::string& path, CLibraryFileAdded& added);
  // A sound item's blocks; false after a message when it is missing or damaged.
  bool ItemBlocks(int64_t id, CLibraryItem& item, CItemBlocks& blocks);
  // The item's blocks; a missing item or a failed read is shown and gives false.
  bool LoadBlocks(int64_t id, CItemBlocks& blocks);
  bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
  // Writes a bulk file, reads it back and renames it into place only when it passes verify;
  // `items` name the items by slot in the message when it does not.
  struct CPlacedItem {
    CLibraryBuildSlot slot;
    std::string name;
  };
  bool WriteVerifiedBulkFile(const std::string& path, const std::vector<uint8_t>& bytes,
                             const std::vector<CPlacedItem>& items);
  // True when `bytes` pass verify; else a message about the file `label` naming the item.
  bool PassesVerify(const std::string& label, const std::vector<uint8_t>& bytes, const std::vector<CPlacedItem>& items);
  void Fail(const std::string& text) { frontEnd_.ShowMessage(text); }

  IFrontEnd& frontEnd_;
  std::string path_;
  CSongLibrary library_;
};

// How messages name an item: "item 12".
std::string LibraryItemLabel(int64_t id);
