#pragma once
// What the program reads from a bulk file without the device: its lists, a close check of every
// record, a comparison with another backup, and one song as a MIDI file or as notes for its
// picture. Every failure is shown through the front end and returns false.

#include <cstdint>
#include <string>
#include <vector>

#include "DiffBulkFiles.h"
#include "FrontEnd.h"
#include "SongNotes.h"
#include "VerifyBulkFile.h"

// One entry of a bulk file's song or pattern list.
struct CListedItem {
  std::string name;
  int32_t size = 0;  // in blocks, a tenth of a percent of the memory each
  std::string line;  // as the program's lists show it, numbered from 1
};

struct CBulkFileLists {
  std::vector<CListedItem> songs;   // all 20
  std::vector<CListedItem> styles;  // all 64
  int32_t freeBlocks = 0;           // what the two lists leave of the device's memory
};

class CBulkFileService {
 public:
  explicit CBulkFileService(IFrontEnd& frontEnd) : frontEnd_(frontEnd) {}

  // The test made before a bulk file is used: it must be a bulk file of this device.
  bool Check(const std::string& path);
  // The file's two lists; the file is checked first, since any file has bytes where the lists
  // would be.
  bool ReadLists(const std::string& path, CBulkFileLists& lists);
  // Every record's framing, header, byte count and checksum, and each item's blocks against its
  // list entry.
  bool Verify(const std::string& path, CBulkFileVerdict& verdict);
  // What `pathB` added, removed or changed against `pathA`; the messages name the file.
  bool Diff(const std::string& pathA, const std::string& pathB, CBulkFileDiff& diff);
  // Song `song` (0-19) written as a Standard MIDI File, beside the target and renamed over it, so
  // a failure never damages an existing file. Reads the lists itself; Check comes first.
  bool WriteSongSmf(const std::string& bulkPath, int song, bool kqHeader, const std::string& midiPath);
  // Song `song` (0-19) decoded for its picture.
  bool SongNotes(const std::string& bulkPath, int song, CSongNotes& notes);

 private:
  bool ReadContents(const std::string& path, CBulkFileContents& contents);
  bool Fail(const std::string& text);

  IFrontEnd& frontEnd_;
};
