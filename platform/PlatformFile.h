#pragma once
// Files with 1/0 results, in place of the handle-based file calls the program was designed on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Why a file call failed, as the system says it. Returned by the calls below, so a front end can
// name the reason beside the file ("No such file or directory", "Permission denied").
struct CFileError {
  int code = 0;        // the system's error number; 0 when nothing failed
  std::string reason;  // the system's text for it
  bool Failed() const { return code != 0; }
};
// The error for the system's error number just set by a failed call.
CFileError LastSystemFileError();

class CPlatformFile {
 public:
  CPlatformFile() = default;
  ~CPlatformFile();
  CPlatformFile(const CPlatformFile&) = delete;
  CPlatformFile& operator=(const CPlatformFile&) = delete;

  // An existing regular file only: a FIFO, device or folder is refused at once (errno EINVAL).
  int OpenForReading(const std::string& path);
  int CreateForWriting(const std::string& path);       // creates or truncates
  int CreateNew(const std::string& path);              // fails when the file exists
  int IsOpen() const { return file_ != nullptr; }
  // Bytes actually read (0 at the end or on error).
  size_t Read(void* buffer, size_t count);
  // 1 only when every byte was written.
  int Write(const void* buffer, size_t count);
  int Seek(int64_t offset);  // from the start
  // Size of the open file, -1 when unknown.
  int64_t Size() const;
  int Flush();
  int Sync();  // flushes and asks the system to put the bytes on disk
  int Close();  // 1 when the file was open and closed cleanly
  // Why the last call that failed did.
  const CFileError& LastError() const { return error_; }

 private:
  int Failed();  // records the system's reason; 0
  std::FILE* file_ = nullptr;
  CFileError error_;
};

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& contents, CFileError* error = nullptr);
int RemoveFile(const std::string& path);
// A new folder only this user can enter, in the system's temporary folder, named prefix plus six
// random characters; empty when it cannot be made. Files put there cannot be swapped for links by
// another user, as a fixed name in the shared temporary folder could be.
std::string CreatePrivateTempFolder(const std::string& prefix);
// A new empty file only this user can open, in the system's temporary folder, named prefix, six
// random characters and suffix; its path, empty when it cannot be made.
std::string CreatePrivateTempFile(const std::string& prefix, const std::string& suffix);
// A new empty file named pathPrefix and six random characters (the folder's to choose, so it can
// sit beside the file it will become); its path, empty with errno set when it cannot be made.
std::string CreateUniqueFile(const std::string& pathPrefix);
// A file made under a unique name (pathPrefix and six random characters) and held while this
// object lives, so another process can tell a file still being made from one left behind by a
// program that ended while making it (see IsHeldByNobody). The hold does not stop this or another
// program from reading or writing the file.
class CHeldUniqueFile {
 public:
  CHeldUniqueFile() = default;
  ~CHeldUniqueFile() { Release(); }
  CHeldUniqueFile(const CHeldUniqueFile&) = delete;
  CHeldUniqueFile& operator=(const CHeldUniqueFile&) = delete;

  int Create(const std::string& pathPrefix);  // 1 made and held; 0 with errno set
  const std::string& Path() const { return path_; }
  void Release();  // lets go of the hold; the file stays

 private:
  std::string path_;
  intptr_t handle_ = -1;
};
// 1 when nobody holds `path` as a CHeldUniqueFile (nor can it be opened: 0 then, it is left alone).
int IsHeldByNobody(const std::string& path);
// Why `path` or its folder cannot be written, in the system's words; empty when both can.
std::string WriteAccessProblem(const std::string& path);
// Side files of `path` (`path` + each suffix) that this user owns but may not write get the mode
// of `path` back. Only POSIX modes can be left that way; elsewhere nothing is done.
void RestoreSideFileModes(const std::string& path, const std::vector<std::string>& suffixes);
// Gives the finished file at `from` the name `to` only if nothing has that name yet: 1 when `to`
// names it now, 0 with errno EEXIST when another file already had the name (kept as it is), 0
// otherwise. `from` may still be there afterwards: the caller removes it.
int PublishNewFile(const std::string& from, const std::string& to);
// The file's last change in seconds since 1970 (UTC), -1 when it cannot be read.
int64_t FileModificationTime(const std::string& path);
// Removes an empty folder: 1 removed, 0 not.
int RemoveEmptyFolder(const std::string& path);
int FileExists(const std::string& path);
// The size of a regular file that can be read, -1 otherwise (missing, FIFO, device, folder).
int64_t RegularFileSize(const std::string& path);
// 1 when both paths name one existing file (the same inode, whatever the names or links).
int SameFile(const std::string& a, const std::string& b);
// What writing `path` replaces: the file at the end of its chain of symbolic links.
std::string WriteTargetOf(const std::string& path);
// 1 when writing `path` would create or replace a regular file, 0 for a device, FIFO, socket or
// folder there (which nothing may replace; `error` stays clear then) and for a path the system
// cannot look up (a name too long, a folder without search permission, a path through a file;
// `error` says which).
int IsReplaceableTarget(const std::string& path, CFileError* error = nullptr);

// Writes a file beside its target and renames it over the target only on Commit, so a failed
// write never damages an existing file and leaves nothing behind. A symbolic link is written
// through (its target is replaced, the link stays); Open refuses a target that is not a regular
// file, so a device, FIFO or socket is never replaced by a file.
class CAtomicFileWriter {
 public:
  explicit CAtomicFileWriter(std::string targetPath);
  ~CAtomicFileWriter();  // removes the temporary file unless committed
  CAtomicFileWriter(const CAtomicFileWriter&) = delete;
  CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

  int Open();  // creates the temporary file
  CPlatformFile& File() { return file_; }
  int Write(const void* buffer, size_t count) { return file_.Write(buffer, count); }
  // Why Open, Write or Commit failed; clear for a target that is not a regular file.
  const CFileError& LastError() const { return error_.Failed() ? error_ : file_.LastError(); }
  const std::string& TemporaryPath() const { return tempPath_; }
  int Commit();   // flushes, closes and renames over the target
  void Abandon(); // closes and removes the temporary file

 private:
  std::string target_;
  std::string resolved_;  // the target with its links followed
  std::string tempPath_;
  CPlatformFile file_;
  CFileError error_;
  bool committed_ = false;
};
