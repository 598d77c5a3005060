#include "SongLibrary.h"

#include <sqlite3.h>

#include <cerrno>
#include <thread>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ItemBlocks.h"
#include "ItemCheck.h"
#include "MessageTexts.h"
#include "PathText.h"
#include "PlatformFile.h"

namespace {

// PRAGMA application_id of our libraries: "LUMO" in ASCII. A database with another id, or with
// tables but no id, belongs to someone else.
constexpr int32_t kApplicationId = 0x4C554D4F;

// "The library PATH could not be opened (REASON).": one of the sentences about the library's file.
std::string CouldNot(const std::string& path, const char* what, const std::string& reason) {
  return Format(what, {{"file", path}, {"reason", reason}});
}

// Each step brings the schema from version i to i + 1; new steps are only ever appended.
const char* const kMigrations[] = {
    "CREATE TABLE items ("
    "  id INTEGER PRIMARY KEY,"
    "  kind TEXT NOT NULL CHECK (kind IN ('song', 'style')),"
    "  hash TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  blocks INTEGER NOT NULL,"
    "  notes INTEGER NOT NULL DEFAULT 0,"
    "  bars INTEGER NOT NULL DEFAULT 0,"
    "  seconds REAL NOT NULL DEFAULT 0,"
    "  data BLOB NOT NULL,"
    "  source_count INTEGER NOT NULL DEFAULT 0,"  // kept by every add, so listing needs no grouping
    "  newest_source INTEGER,"
    "  UNIQUE (kind, hash));"
    "CREATE TABLE sources ("
    "  id INTEGER PRIMARY KEY,"
    "  item INTEGER NOT NULL REFERENCES items (id) ON DELETE CASCADE,"
    "  path TEXT NOT NULL,"
    "  slot INTEGER NOT NULL,"
    "  file_time INTEGER NOT NULL,"
    "  added_time INTEGER NOT NULL,"
    "  UNIQUE (item, path, slot));",
};
// A new step needs kSchemaVersion raised with it: version n means that the first n steps have run.
static_assert(std::size(kMigrations) == CSongLibrary::kSchemaVersion);

// Owns one prepared statement and finalizes it at the end of its scope. If preparing fails the
// pointer stays null, which Ready reports and Step turns into SQLITE_ERROR, so callers may test
// either one.
class CStatement {
 public:
  CStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~CStatement() { sqlite3_finalize(statement_); }
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  bool Ready() const { return statement_ != nullptr; }
  void Bind(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
  // SQLite takes its own copy here, because callers pass temporaries such as KindText's result
  // that are gone before Step runs.
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // Not copied: the vector must stay alive and unchanged until the statement has been stepped.
  void Bind(int index, const std::vector<uint8_t>& bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // Needed before a statement is bound again, as SQLite refuses new values while a run is under
  // way. Clearing the bindings keeps values of the previous row from carrying over.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  // The text is fetched before its length, since fetching may convert the value and change its
  // size. NULL, as a LEFT JOIN without a match gives, becomes an empty string.
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  // The pointer belongs to the statement and holds only until it is stepped, reset or finalized.
  const uint8_t* Blob(int column, size_t& size) const {
    const void* blob = sqlite3_column_blob(statement_, column);
    size = static_cast<size_t>(sqlite3_column_bytes(statement_, column));
    return static_cast<const uint8_t*>(blob);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The names must be the ones the items table's CHECK allows, or inserting fails.
std::string KindText(ELibraryKind kind) { return LibraryKindName(kind); }
ELibraryKind KindOf(const std::string& text) { return text == "style" ? ELibraryKind::Style : ELibraryKind::Song; }

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Whether the file's first bytes are an SQLite database's; a file that is not one is never
// handed to SQLite, which would otherwise take an empty-looking file for a new database.
// A file that cannot be read at all sets `unreadable` to why, rather than pass for someone else's.
bool LooksLikeSqlite(const std::string& path, std::uintmax_t size, std::string& unreadable) {
  static constexpr char kMagic[16] = "SQLite format 3";
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) {
    unreadable = std::strerror(errno);
    return false;
  }
  if (size < 100) return false;  // shorter than the database header
  char head[16] = {};
  return in.read(head, sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Escapes LIKE's wildcards so that they match as plain characters: 50% becomes %50\%%. List must
// name the same backslash in its ESCAPE clauses, and it relies on an empty search coming out as
// %%.
std::string LikePattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace

CSongLibrary::~CSongLibrary() { Close(); }

void CSongLibrary::Close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string CSongLibrary::Failure(const char* what) {
  const int code = db_ ? (sqlite3_extended_errcode(db_) & 0xFF) : SQLITE_ERROR;
  busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  const std::string reason = db_ ? sqlite3_errmsg(db_) : Tr(kMessageLibraryOutOfMemory);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return CouldNot(path_, kMessageLibraryDamaged, reason);
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return CouldNot(path_, kMessageLibraryBusy, reason);
  if (code == SQLITE_READONLY) return CouldNot(path_, kMessageLibraryReadOnly, reason);
  return CouldNot(path_, what, reason);
}

bool CSongLibrary::Writable(std::string& error) const {
  if (!readOnly_) return true;
  error = CouldNot(path_, kMessageLibraryReadOnly, readOnlyReason_);
  return false;
}

// Leaves error untouched on success, but a failing ROLLBACK overwrites it, so callers that want to
// keep an earlier reason copy it first.
bool CSongLibrary::Execute(const char* sql, std::string& error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = Failure(kMessageLibraryBeUsed);
  return false;
}

namespace {

std::filesystem::path FolderOf(const std::string& path) {
  const std::filesystem::path folder = PathFromUtf8(path).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A library is made as PATH.new-XXXXXX (six random characters), held while it is made. One
// nobody holds was left by a program that ended while making it.
void RemoveAbandonedTemporaries(const std::string& path) {
  const std::string prefix = Utf8FromPath(PathFromUtf8(path).filename()) + ".new-";
  std::error_code code;
  std::vector<std::filesystem::path> abandoned;
  for (std::filesystem::directory_iterator entry(FolderOf(path), code), end; !code && entry != end;
       entry.increment(code)) {
    const std::string name = Utf8FromPath(entry->path().filename());
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (IsHeldByNobody(Utf8FromPath(entry->path()))) abandoned.push_back(entry->path());
  }
  for (const auto& temporary : abandoned) {
    for (const char* suffix : {"-wal", "-shm", ""})
      std::filesystem::remove(PathFromUtf8(Utf8FromPath(temporary) + suffix), code);
  }
}

// The URI that opens `path` for reading only. A library nobody writes has no -wal file; opened as
// immutable, SQLite then makes no -wal or -shm file, which in a folder the user cannot write it
// could not, and in one he can would leave with the library file's read-only mode.
std::string ReadOnlyUri(const std::string& path) {
  std::string uri = "file:";
  std::string absolute = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(path)));
  for (char& c : absolute) if (c == '\\') c = '/';
  if (absolute.size() > 1 && absolute[1] == ':') absolute.insert(0, "/");  // a drive: file:/C:/...
  for (unsigned char c : absolute) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  std::error_code code;
  return uri + (std::filesystem::exists(PathFromUtf8(path + "-wal"), code) ? "?mode=ro" : "?mode=ro&immutable=1");
}

// An earlier version opened a write-protected library with SQLite making its -wal and -shm with
// the library's read-only mode; they stayed when the library was made writable again, and every
// change then failed. Side files of ours that we may not write get the library's mode back.
void TakeBackSideFiles(const std::string& path) { RestoreSideFileModes(path, {"-wal", "-shm"}); }

}  // namespace

bool CSongLibrary::Open(const std::string& path, std::string& error) {
  Close();
  path_ = path;
  RemoveAbandonedTemporaries(path);
  std::error_code code;
  if (!std::filesystem::exists(PathFromUtf8(path), code) && !CreateLibraryFile(path, error)) return false;
  // Opening takes locks another process may hold for a moment (while it checkpoints, say), and
  // not every such wait goes through SQLite's busy handler.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    busy_ = false;
    if (OpenExisting(path, error)) return true;
    if (!busy_ || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool CSongLibrary::CreateLibraryFile(const std::string& path, std::string& error) {
  // Made whole beside its place and linked in, so that no other process ever finds a library
  // half made, and two that make one at once end with the same one. The temporary file stays
  // held while it is made: one nobody holds was abandoned (see RemoveAbandonedTemporaries).
  const std::filesystem::path folder = PathFromUtf8(path).parent_path();
  std::error_code code;
  // The folder's own failure is the reason, not "No such file or directory" from the file after it.
  if (!folder.empty() && !std::filesystem::create_directories(folder, code) && code) {
    error = CouldNot(path, kMessageLibraryBeMade, code.message());
    return false;
  }
  CHeldUniqueFile held;
  if (!held.Create(path + ".new-")) {
    error = CouldNot(path, kMessageLibraryBeMade, std::strerror(errno));
    return false;
  }
  const std::string temporary = held.Path();
  sqlite3* db = nullptr;
  std::string steps = "PRAGMA journal_mode=WAL; BEGIN; PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
  for (const char* step : kMigrations) steps += step;
  steps += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
  bool made = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, steps.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!made) error = CouldNot(path, kMessageLibraryBeMade, db ? sqlite3_errmsg(db) : Tr(kMessageLibraryOutOfMemory));
  made = sqlite3_close(db) == SQLITE_OK && made;
  if (made && !PublishNewFile(temporary, path) && errno != EEXIST) {
    error = CouldNot(path, kMessageLibraryBeMade, std::strerror(errno));
    made = false;
  }
  for (const char* suffix : {"-wal", "-shm", ""}) std::filesystem::remove(PathFromUtf8(temporary + suffix), code);
  return made;
}

bool CSongLibrary::OpenExisting(const std::string& path, std::string& error) {
  Close();
  const std::string foreign = Format(kMessageNotALibrary, {{"file", path}});
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), code);
  if (code) {
    error = CouldNot(path, kMessageLibraryBeOpened, code.message());
    return false;
  }
  // An empty file is taken as a new library; a file that is not an SQLite database is never
  // handed to SQLite at all.
  std::string unreadable;
  if (size > 0 && !LooksLikeSqlite(path, size, unreadable)) {
    error = unreadable.empty() ? foreign : CouldNot(path, kMessageLibraryBeOpened, unreadable);
    return false;
  }
  readOnlyReason_ = WriteAccessProblem(path);
  readOnly_ = !readOnlyReason_.empty();
  if (!readOnly_) TakeBackSideFiles(path);
  const int opened = readOnly_ ? sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                               : sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (opened != SQLITE_OK) {
    error = CouldNot(path, kMessageLibraryBeOpened, db_ ? sqlite3_errmsg(db_) : Tr(kMessageLibraryOutOfMemory));
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // First only look: what belongs to someone else, or to a newer program, must not even change
  // its journal mode. The reason is taken before the statements go, which would clear it.
  auto readHeader = [&](int64_t& applicationId, int64_t& version, int64_t& objects, std::string& reason) {
    // One at a time, so that the connection's error is the failing call's.
    int64_t* values[] = {&applicationId, &version, &objects};
    const char* queries[] = {"PRAGMA application_id", "PRAGMA user_version", "SELECT count(*) FROM sqlite_master"};
    for (int i = 0; i < 3; ++i) {
      CStatement query(db_, queries[i]);
      if (query.Step() != SQLITE_ROW) {
        reason = Failure(kMessageLibraryBeRead);
        return false;
      }
      *values[i] = query.Int(0);
    }
    return true;
  };
  auto fail = [&](std::string text) {
    error = std::move(text);
    Close();
    return false;
  };
  const std::string newer = Format(kMessageLibraryNewer, {{"file", path}});
  int64_t applicationId = 0, version = 0, objects = 0;
  std::string reason;
  if (!readHeader(applicationId, version, objects, reason)) return fail(reason);
  const bool empty = applicationId == 0 && version == 0 && objects == 0;
  if (!empty && applicationId != kApplicationId) return fail(foreign);
  if (version > kSchemaVersion) return fail(newer);
  // A damaged page may read as an empty table ("There is no item 1"): every command looks first.
  {
    CStatement check(db_, "PRAGMA quick_check(1)");
    const int step = check.Step();
    if (step != SQLITE_ROW) return fail(Failure(kMessageLibraryBeRead));
    if (std::string verdict = check.Text(0); verdict != "ok") {
      // "*** in database main ***\nPage 2: ...": the first line says nothing here.
      if (verdict.rfind("***", 0) == 0 && verdict.find('\n') != std::string::npos) verdict.erase(0, verdict.find('\n') + 1);
      for (char& c : verdict) c = c == '\n' ? ' ' : c;
      return fail(CouldNot(path, kMessageLibraryDamaged, verdict));
    }
  }
  if (readOnly_) {
    if (version < kSchemaVersion) return fail(CouldNot(path, kMessageLibraryReadOnly, readOnlyReason_));
    return true;
  }
  if (!Execute("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", error)) return fail(error);
  if (version == kSchemaVersion) {
    // Already a library of this version: nothing to write, so no lock to wait for.
    CStatement mode(db_, "PRAGMA journal_mode");
    if (mode.Step() != SQLITE_ROW) return fail(Failure(kMessageLibraryBeOpened));
    if (mode.Text(0) == "wal") return true;
  }
  {
    CStatement wal(db_, "PRAGMA journal_mode=WAL");
    if (wal.Step() != SQLITE_ROW) return fail(Failure(kMessageLibraryBeOpened));
  }
  if (!Execute("BEGIN IMMEDIATE", error)) return fail(error);
  // Another process may have set it up meanwhile.
  auto rollBack = [&](std::string why) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(std::move(why));
  };
  if (!readHeader(applicationId, version, objects, reason)) return rollBack(reason);
  if (applicationId != kApplicationId && !(applicationId == 0 && version == 0 && objects == 0)) return rollBack(foreign);
  if (version > kSchemaVersion) return rollBack(newer);
  if (version < kSchemaVersion) {
    std::string steps = "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
    for (int64_t step = version; step < kSchemaVersion; ++step) steps += kMigrations[step];
    steps += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    if (!Execute(steps.c_str(), error)) return rollBack(error);
  }
  if (!Execute("COMMIT", error)) return rollBack(error);
  return true;
}

bool CSongLibrary::Add(const std::vector<CLibraryCandidate>& candidates, std::vector<CLibraryAddOutcome>& outcomes,
                       std::string& error) {
  outcomes.clear();
  if (!Writable(error) || !Execute("BEGIN IMMEDIATE", error)) return false;
  CStatement findItem(db_, "SELECT id, name FROM items WHERE kind = ?1 AND hash = ?2");
  CStatement addItem(db_,
                     "INSERT INTO items (kind, hash, name, blocks, notes, bars, seconds, data) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  CStatement findSource(db_, "SELECT id FROM sources WHERE item = ?1 AND path = ?2 AND slot = ?3");
  CStatement addSource(db_,
                       "INSERT INTO sources (item, path, slot, file_time, added_time) VALUES (?1, ?2, ?3, ?4, ?5)");
  CStatement touchSource(db_, "UPDATE sources SET file_time = ?2 WHERE id = ?1");
  CStatement countSource(db_,
                         "UPDATE items SET source_count = source_count + 1, newest_source = ?2 WHERE id = ?1");
  // The first failure's reason, taken at once: the calls after it would reset it.
  std::string reason;
  auto failed = [&] {
    if (reason.empty()) reason = Failure(kMessageLibraryTakeNewItems);
    return false;
  };
  bool ok = (findItem.Ready() && addItem.Ready() && findSource.Ready() && addSource.Ready() && touchSource.Ready() &&
             countSource.Ready()) || failed();
  const int64_t now = Now();
  for (size_t i = 0; ok && i < candidates.size(); ++i) {
    const CLibraryCandidate& candidate = candidates[i];
    const std::vector<uint8_t> packed = PackItemBlocks(candidate.blocks);
    const std::string hash = ItemContentHash(packed);
    CLibraryAddOutcome outcome;
    findItem.Reset();
    findItem.Bind(1, KindText(candidate.kind));
    findItem.Bind(2, hash);
    int step = findItem.Step();
    if (step == SQLITE_ROW) {
      outcome.id = findItem.Int(0);
      outcome.name = findItem.Text(1);
    } else if (step == SQLITE_DONE) {
      addItem.Reset();
      addItem.Bind(1, KindText(candidate.kind));
      addItem.Bind(2, hash);
      addItem.Bind(3, candidate.name);
      addItem.Bind(4, static_cast<int64_t>(candidate.blocks.size()));
      addItem.Bind(5, static_cast<int64_t>(candidate.figures.notes));
      addItem.Bind(6, static_cast<int64_t>(candidate.figures.bars));
      addItem.Bind(7, candidate.figures.seconds);
      addItem.Bind(8, packed);
      ok = addItem.Step() == SQLITE_DONE || failed();
      outcome.id = sqlite3_last_insert_rowid(db_);
      outcome.name = candidate.name;
      outcome.newItem = true;
    } else {
      ok = failed();
    }
    if (!ok) break;
    findSource.Reset();
    findSource.Bind(1, outcome.id);
    findSource.Bind(2, candidate.source.path);
    findSource.Bind(3, static_cast<int64_t>(candidate.source.slot));
    step = findSource.Step();
    if (step == SQLITE_ROW) {
      touchSource.Reset();
      touchSource.Bind(1, findSource.Int(0));
      touchSource.Bind(2, candidate.source.fileTime);
      ok = touchSource.Step() == SQLITE_DONE || failed();
    } else if (step == SQLITE_DONE) {
      addSource.Reset();
      addSource.Bind(1, outcome.id);
      addSource.Bind(2, candidate.source.path);
      addSource.Bind(3, static_cast<int64_t>(candidate.source.slot));
      addSource.Bind(4, candidate.source.fileTime);
      addSource.Bind(5, now);
      ok = addSource.Step() == SQLITE_DONE || failed();
      if (ok) {
        countSource.Reset();
        countSource.Bind(1, outcome.id);
        countSource.Bind(2, static_cast<int64_t>(sqlite3_last_insert_rowid(db_)));
        ok = countSource.Step() == SQLITE_DONE || failed();
      }
      outcome.newSource = true;
    } else {
      ok = failed();
    }
    outcomes.push_back(outcome);
  }
  if (ok && (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || failed())) return true;
  error = reason;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  outcomes.clear();
  return false;
}

namespace {

// Ends a read transaction when it goes out of scope. Inside one, every statement sees the same
// committed state, and in WAL mode a writer holding its lock never makes it wait.
class CReadTransaction {
 public:
  explicit CReadTransaction(sqlite3* db) : db_(db) {
    begun_ = sqlite3_exec(db_, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~CReadTransaction() {
    if (begun_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  CReadTransaction(const CReadTransaction&) = delete;
  CReadTransaction& operator=(const CReadTransaction&) = delete;
  bool Begun() const { return begun_; }

 private:
  sqlite3* db_;
  bool begun_ = false;
};

}  // namespace

bool CSongLibrary::List(const CLibraryQuery& query, std::vector<CLibraryItem>& items, std::string& error) {
  items.clear();
  CReadTransaction read(db_);
  if (!read.Begun()) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  // A search matches the name as lists show it, so "(none)" finds the songs without a name.
  CStatement list(db_,
                  "SELECT i.id, i.kind, i.name, i.blocks, i.notes, i.bars, i.seconds, i.source_count, i.data, "
                  "s.path, s.slot, s.file_time, s.added_time "
                  "FROM items i LEFT JOIN sources s ON s.id = i.newest_source "
                  "WHERE (?1 = '' OR i.kind = ?1) AND (?2 = '%%' "
                  "OR (CASE WHEN trim(i.name, ' ') = '' THEN ?3 ELSE i.name END) LIKE ?2 ESCAPE '\\' OR EXISTS "
                  "(SELECT 1 FROM sources t WHERE t.item = i.id AND t.path LIKE ?2 ESCAPE '\\')) "
                  "ORDER BY i.id");
  if (!list.Ready()) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  list.Bind(1, query.anyKind ? std::string() : KindText(query.kind));
  list.Bind(2, LikePattern(query.search));
  list.Bind(3, std::string(Tr(kShownNoName)));
  int step;
  while ((step = list.Step()) == SQLITE_ROW) {
    CLibraryItem item;
    item.id = list.Int(0);
    item.kind = KindOf(list.Text(1));
    item.name = list.Text(2);
    item.blocks = static_cast<int32_t>(list.Int(3));
    item.figures = {static_cast<int32_t>(list.Int(4)), static_cast<int32_t>(list.Int(5)), list.Real(6)};
    item.sourceCount = static_cast<int32_t>(list.Int(7));
    size_t size = 0;
    const uint8_t* data = list.Blob(8, size);
    item.damage = PackedItemDamage(item.kind, data, data ? size : 0);
    item.newestSource = {list.Text(9), static_cast<int>(list.Int(10)), list.Int(11), list.Int(12)};
    items.push_back(std::move(item));
  }
  if (step == SQLITE_DONE) return true;
  error = Failure(kMessageLibraryBeRead);
  items.clear();
  return false;
}

bool CSongLibrary::Find(int64_t id, CLibraryItem& item, std::vector<CLibrarySource>& sources, bool& found,
                        std::string& error) {
  found = false;
  sources.clear();
  CReadTransaction read(db_);
  CStatement one(db_, "SELECT id, kind, name, blocks, notes, bars, seconds, data FROM items WHERE id = ?1");
  CStatement seen(db_, "SELECT path, slot, file_time, added_time FROM sources WHERE item = ?1 ORDER BY id");
  if (!read.Begun() || !one.Ready() || !seen.Ready()) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  one.Bind(1, id);
  const int step = one.Step();
  if (step == SQLITE_DONE) return true;
  if (step != SQLITE_ROW) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  item = {};
  item.id = one.Int(0);
  item.kind = KindOf(one.Text(1));
  item.name = one.Text(2);
  item.blocks = static_cast<int32_t>(one.Int(3));
  item.figures = {static_cast<int32_t>(one.Int(4)), static_cast<int32_t>(one.Int(5)), one.Real(6)};
  size_t size = 0;
  const uint8_t* data = one.Blob(7, size);
  item.damage = PackedItemDamage(item.kind, data, data ? size : 0);
  seen.Bind(1, id);
  int row;
  while ((row = seen.Step()) == SQLITE_ROW)
    sources.push_back({seen.Text(0), static_cast<int>(seen.Int(1)), seen.Int(2), seen.Int(3)});
  if (row != SQLITE_DONE) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  item.sourceCount = static_cast<int32_t>(sources.size());
  if (!sources.empty()) item.newestSource = sources.back();
  found = true;
  return true;
}

bool CSongLibrary::Blocks(int64_t id, CItemBlocks& blocks, bool& found, std::string& error) {
  found = false;
  blocks.clear();
  CReadTransaction read(db_);
  CStatement data(db_, "SELECT data FROM items WHERE id = ?1");
  if (!read.Begun() || !data.Ready()) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  data.Bind(1, id);
  const int step = data.Step();
  if (step == SQLITE_DONE) return true;
  size_t size = 0;
  const uint8_t* bytes = step == SQLITE_ROW ? data.Blob(0, size) : nullptr;
  if (step != SQLITE_ROW || (size > 0 && !bytes)) {
    error = Failure(kMessageLibraryBeRead);
    return false;
  }
  if (!UnpackItemBlocks(bytes, size, blocks)) {
    error = Format(kMessageLibraryItemDamaged, {{"file", path_}, {"id", id}});
    return false;
  }
  found = true;
  return true;
}

bool CSongLibrary::Remove(int64_t id, bool& found, std::string& error) {
  found = false;
  if (!Writable(error) || !Execute("BEGIN IMMEDIATE", error)) return false;
  CStatement sources(db_, "DELETE FROM sources WHERE item = ?1");
  CStatement item(db_, "DELETE FROM items WHERE id = ?1");
  sources.Bind(1, id);
  item.Bind(1, id);
  bool ok = sources.Step() == SQLITE_DONE && item.Step() == SQLITE_DONE;
  if (ok) {
    found = sqlite3_changes(db_) > 0;
    ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (ok) return true;
  error = Failure(kMessageLibraryRemoveItem);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  found = false;
  return false;
}
