#include "PlatformFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "MessageTexts.h"

CFileError LastSystemFileError() {
  const int code = errno;
  return {code, code != 0 ? std::strerror(code) : ""};
}

CPlatformFile::~CPlatformFile() { Close(); }

int CPlatformFile::Failed() {
  error_ = LastSystemFileError();
  return 0;
}

// A descriptor that is open but is not to be used: closed without letting close() change errno.
static void CloseKeepingError(int fd) {
  const int code = errno;
  ::close(fd);
  errno = code;
}

int CPlatformFile::OpenForReading(const std::string& path) {
  Close();
  error_ = {};
  // Without O_NONBLOCK, opening a FIFO waits for a writer and reading a device never ends; only
  // regular files are read, so the flag is dropped again once that is known.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed();
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    CloseKeepingError(fd);
    return Failed();
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return Failed();
    }
    // The system has no word for a FIFO or device refused here; EINVAL would read "Invalid argument".
    errno = EINVAL;
    error_ = {EINVAL, kReasonNotARegularFile};
    return 0;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    CloseKeepingError(fd);
    return Failed();
  }
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    CloseKeepingError(fd);
    return Failed();
  }
  return 1;
}

int CPlatformFile::CreateForWriting(const std::string& path) {
  Close();
  error_ = {};
  file_ = std::fopen(path.c_str(), "wb");
  return file_ ? 1 : Failed();
}

int CPlatformFile::CreateNew(const std::string& path) {
  Close();
  error_ = {};
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Failed();
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    CloseKeepingError(fd);
    return Failed();
  }
  return 1;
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

int CPlatformFile::Seek(int64_t offset) {
  if (!file_) return 0;
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 ? 1 : 0;
}

int64_t CPlatformFile::Size() const {
  if (!file_) return -1;
  std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int CPlatformFile::Flush() {
  if (!file_) return 0;
  return std::fflush(file_) == 0 ? 1 : Failed();
}

int CPlatformFile::Sync() {
  if (!Flush()) return 0;
  return ::fsync(fileno(file_)) == 0 ? 1 : Failed();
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

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 1 : 0; }

std::string CreatePrivateTempFolder(const std::string& prefix) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (folder / (prefix + "XXXXXX")).string();
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

int RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 1 : 0; }

int FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? 1 : 0;
}

int64_t RegularFileSize(const std::string& path) {
  CPlatformFile file;
  return file.OpenForReading(path) ? file.Size() : -1;
}

int SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return 0;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino ? 1 : 0;
}

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string WriteTargetOf(const std::string& path) {
  std::string target = path;
  // As many links as the system itself follows; a loop is left for the write to fail on.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return target;
    link.resize(static_cast<size_t>(length));
    target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
  }
  return target;
}

int IsReplaceableTarget(const std::string& path, CFileError* error) {
  struct stat st {};
  if (::stat(WriteTargetOf(path).c_str(), &st) != 0) {
    // A missing name is created; a missing folder on the way is for the write to report.
    if (errno == ENOENT) return 1;
    if (error) *error = LastSystemFileError();
    return 0;
  }
  return S_ISREG(st.st_mode) ? 1 : 0;
}

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

CAtomicFileWriter::~CAtomicFileWriter() {
  if (!committed_) Abandon();
}

namespace {

// The temporary file's name: the target's name and a suffix, cut where needed so the whole stays
// within the folder's name limit (a name the target itself could have must work here too).
std::string TemporaryName(const std::string& folder, const std::string& name, const std::string& suffix) {
  long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  const size_t room = static_cast<size_t>(limit) > suffix.size() ? static_cast<size_t>(limit) - suffix.size() : 0;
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
  const std::string folder = FolderOf(resolved_);
  const size_t slash = resolved_.find_last_of('/');
  const std::string name = slash == std::string::npos ? resolved_ : resolved_.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? std::string() : resolved_.substr(0, slash + 1);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    std::string candidate = prefix + TemporaryName(folder, name, suffix);
    if (file_.CreateNew(candidate)) {
      tempPath_ = candidate;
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
  if (written && std::rename(tempPath_.c_str(), resolved_.c_str()) != 0) error_ = LastSystemFileError();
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
