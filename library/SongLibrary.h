#pragma once
// The library database: one SQLite file that the window and any number of command line processes
// share. Every change is one transaction; the file is in WAL mode, so readers never wait for a
// writer and a writer waits (up to a few seconds) for another. Opening reads only, so a library
// in a folder or file the user cannot write is still listed; only a change then says it is
// read-only. A file that is not a library of ours, or is damaged, is refused and never written to.
//
// The object owns the connection; each caller opens its own.

#include <cstdint>
#include <string>
#include <vector>

#include "LibraryItem.h"

struct sqlite3;

struct CLibraryQuery {
  bool anyKind = true;
  EItemKind kind = EItemKind::Song;
  std::string search;  // part of the name or of a source's path, any case; empty for all
};

class CSongLibrary {
 public:
  // What PRAGMA user_version holds in a library made by this program.
  static constexpr int kSchemaVersion = 1;

  CSongLibrary() = default;
  ~CSongLibrary();
  CSongLibrary(const CSongLibrary&) = delete;
  CSongLibrary& operator=(const CSongLibrary&) = delete;

  // Opens the library at `path`, creating it (and its folder) when there is none, or bringing an
  // older schema up to date. False with the reason in `error`. What a program killed while making
  // a library left beside it is removed first.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return db_ != nullptr; }
  // Opened only for reading: the file or its folder cannot be written.
  bool ReadOnly() const { return readOnly_; }
  const std::string& Path() const { return path_; }

  // Adds every candidate in one transaction: nothing of them when any fails. One outcome each.
  bool Add(const std::vector<CLibraryCandidate>& candidates, std::vector<CLibraryAddOutcome>& outcomes,
           std::string& error);
  // Items by id, each with what is wrong with its blocks, if anything.
  bool List(const CLibraryQuery& query, std::vector<CLibraryItem>& items, std::string& error);
  // `found` false when there is no item `id`.
  bool Find(int64_t id, CLibraryItem& item, std::vector<CLibrarySource>& sources, bool& found, std::string& error);
  // The item's blocks, slot number 0; `found` false when there is no item `id`.
  bool Blocks(int64_t id, CItemBlocks& blocks, bool& found, std::string& error);
  // The item and its sources; `found` false when there was none.
  bool Remove(int64_t id, bool& found, std::string& error);

 private:
  static constexpr int kBusyTimeoutMs = 10000;

  static bool CreateLibraryFile(const std::string& path, std::string& error);
  bool OpenExisting(const std::string& path, std::string& error);
  bool Execute(const char* sql, std::string& error);
  // The message for the connection's last error, to be taken right after the failing call (later
  // calls reset it); notes whether it was only busy.
  std::string Failure(const char* what);
  // Before a change: false with the read-only message when the library was opened for reading.
  bool Writable(std::string& error) const;
  void Close();

  sqlite3* db_ = nullptr;
  std::string path_;
  bool busy_ = false;
  bool readOnly_ = false;
  std::string readOnlyReason_;
};
