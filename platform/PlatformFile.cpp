#include "PlatformFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "PlatformFileSystem.h"

CFileError LastSystemFileError() {
  const int code = errno;
  return {code, code != 0 ? std::strerror(code) : ""};
}

CPlatformFile::~CPlatformFile() { Close(); }

int CPlatformFile::Failed() {
  error_ = LastSystemFileError();
  return 0;
}

size_t CPlatformFile::Read(void* buffer, size_t count) {
  if (!file_ || count == 0) return 0;
  const size_t got = std::fread(buffer, 1, count, file_);
  if (got < count && std::ferror(file_)) Failed();
  return got;
}

int CPlatformFile::Write(const void* buffer, size_t count) {
  if (!file_) return 0;
  if (count == 0) return 1;
  return std::fwrite(buffer, 1, count, file_) == count ? 1 : Failed();
}

int CPlatformFile::Flush() {
  if (!file_) return 0;
  return std::fflush(file_) == 0 ? 1 : Failed();
}

int CPlatformFile::Close() {
  if (!file_) return 0;
  int ok = std::fclose(file_) == 0 ? 1 : Failed();
  file_ = nullptr;
  return ok;
}

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& contents, CFileError* error) {
  contents.clear();
  CPlatformFile file;
  int64_t size = -1;
  if (file.OpenForReading(path)) size = file.Size();
  if (size >= 0) {
    contents.resize(static_cast<size_t>(size));
    if (file.Read(contents.data(), contents.size()) == contents.size()) return 1;
    contents.clear();
  }
  if (error) *error = file.LastError();
  return 0;
}

int64_t RegularFileSize(const std::string& path) {
  CPlatformFile file;
  return file.OpenForReading(path) ? file.Size() : -1;
}

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

CAtomicFileWriter::~CAtomicFileWriter() {
  if (!committed_) Abandon();
}

namespace {

// The temporary file's name: the target's name and a suffix, cut where needed so the whole stays
// within the folder's name limit (a name the target itself could have must work here too).
std::string TemporaryName(const std::string& folder, const std::string& name, const std::string& suffix) {
  const size_t limit = FileNameLimit(folder);
  const size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
  size_t keep = name.size() < room ? name.size() : room;
  // Never split a UTF-8 sequence: back up over continuation bytes.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + suffix;
}

}  // namespace

int CAtomicFileWriter::Open() {
  Abandon();
  committed_ = false;
  error_ = {};
  // A link is written through: its target is what gets replaced, and the link stays.
  resolved_ = WriteTargetOf(target_);
  // Renaming over a device, FIFO or socket would replace the node itself; such a target is refused.
  if (!IsReplaceableTarget(resolved_, &error_)) {
    errno = EINVAL;
    return 0;
  }
  // Same folder as the target, so the rename cannot cross file systems.
  const std::string folder = FolderOfPath(resolved_);
  const size_t slash = resolved_.find_last_of(kPathSeparators);
  const std::string name = slash == std::string::npos ? resolved_ : resolved_.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? std::string() : resolved_.substr(0, slash + 1);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = ".partial-" + std::to_string(CurrentProcessId()) + "-" + std::to_string(attempt);
    std::string candidate = prefix + TemporaryName(folder, name, suffix);
    if (file_.CreateNew(candidate)) {
      tempPath_ = candidate;
      // A replaced file keeps its permission bits (a script stays executable, a private file
      // private); the open descriptor writes whatever they are.
      CopyPermissionBits(resolved_, tempPath_);
      return 1;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

int CAtomicFileWriter::Commit() {
  if (tempPath_.empty() || !file_.IsOpen()) return 0;
  bool written = file_.Sync() == 1;
  written = file_.Close() == 1 && written;
  if (written && !RenameOver(tempPath_, resolved_)) error_ = LastSystemFileError();
  if (!written || error_.Failed()) {
    Abandon();
    return 0;
  }
  tempPath_.clear();
  committed_ = true;
  return 1;
}

void CAtomicFileWriter::Abandon() {
  file_.Close();
  if (!tempPath_.empty()) {
    RemoveFile(tempPath_);
    tempPath_.clear();
  }
}
