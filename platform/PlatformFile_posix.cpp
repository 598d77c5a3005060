// The file calls on POSIX systems.
#include "PlatformFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

#include "MessageTexts.h"
#include "PlatformFileSystem.h"

// A descriptor that is open but is not to be used: closed without letting close() change errno.
static void CloseKeepingError(int fd) {
  // close() may set errno itself, and callers still need the code of the call that failed before
  // it.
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
  // Asking the open descriptor rather than the path means the file checked is the file read, even
  // if the name is moved meanwhile.
  if (::fstat(fd, &st) != 0) {
    CloseKeepingError(fd);
    return Failed();
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    // A folder opens for reading without complaint, so no call has set errno here and it is filled
    // in by hand.
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return Failed();
    }
    // The system has no word for a FIFO or device refused here; EINVAL would read "Invalid argument".
    errno = EINVAL;
    error_ = {EINVAL, Tr(kReasonNotARegularFile)};
    return 0;
  }
  // F_SETFL replaces all the status flags at once, hence reading them first and clearing one bit.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    CloseKeepingError(fd);
    return Failed();
  }
  // On success the stream owns the descriptor and closes it; on failure it is still ours to close.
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
  // O_EXCL makes a taken name fail with EEXIST, even when it is a dangling link, so nothing
  // existing is emptied. The umask trims 0666.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Failed();
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    CloseKeepingError(fd);
    return Failed();
  }
  return 1;
}



int CPlatformFile::Seek(int64_t offset) {
  if (!file_) return 0;
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 ? 1 : 0;
}

int64_t CPlatformFile::Size() const {
  if (!file_) return -1;
  // fstat sees only what has reached the system, so bytes still in the stream's buffer would be
  // missing from the size.
  std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int CPlatformFile::Sync() {
  // The order matters: fsync covers what the system holds, not what the stream still buffers.
  if (!Flush()) return 0;
  return ::fsync(fileno(file_)) == 0 ? 1 : Failed();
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

std::string CreatePrivateTempFile(const std::string& prefix, const std::string& suffix) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  // mkstemps overwrites the six X's in place and must be told how many bytes follow them: 4 for a
  // suffix ".tmp".
  std::string pattern = (folder / (prefix + "XXXXXX" + suffix)).string();
  // mkstemps makes the file with mode 0600.
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

std::string CreateUniqueFile(const std::string& pathPrefix) {
  std::string pattern = pathPrefix + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

int CHeldUniqueFile::Create(const std::string& pathPrefix) {
  Release();
  std::string pattern = pathPrefix + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return 0;
  // flock is advisory: it marks the file as being made without keeping anyone from it.
  ::flock(fd, LOCK_EX);
  path_ = pattern;
  handle_ = fd;
  return 1;
}

void CHeldUniqueFile::Release() {
  // Closing the descriptor gives up the lock, while the file and path_ stay. With -1 stored, a
  // second Release does nothing.
  if (handle_ >= 0) CloseKeepingError(static_cast<int>(handle_));
  handle_ = -1;
}

int IsHeldByNobody(const std::string& path) {
  // A missing file, or a link at that name, fails to open and so counts as not free.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  // The test is to take the lock without waiting; closing the descriptor gives it back at once.
  const int free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
  ::close(fd);
  return free;
}

std::string WriteAccessProblem(const std::string& path) {
  // The folder counts too, since renaming over a file writes to its folder. The || stops at the
  // first failure, so errno belongs to that check.
  if (::access(path.c_str(), W_OK) != 0 || ::access(FolderOfPath(path).c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

void CopyPermissionBits(const std::string& from, const std::string& to) {
  struct stat existing {};
  // The mask drops the file type and the setuid, setgid and sticky bits: 0104755 becomes 0755.
  if (::stat(from.c_str(), &existing) == 0) ::chmod(to.c_str(), existing.st_mode & 0777);
}

void RestoreSideFileModes(const std::string& path, const std::vector<std::string>& suffixes) {
  struct stat main {};
  if (::stat(path.c_str(), &main) != 0) return;
  for (const std::string& suffix : suffixes) {
    const std::string side = path + suffix;
    struct stat status {};
    // Only side files this user owns but can't write are touched. They get the main file's bits
    // without execute: 0755 gives 0644.
    if (::stat(side.c_str(), &status) == 0 && status.st_uid == ::geteuid() && ::access(side.c_str(), W_OK) != 0)
      ::chmod(side.c_str(), main.st_mode & 0666);
  }
}

int PublishNewFile(const std::string& from, const std::string& to) {
  // Unlike rename, link fails when `to` exists. `from` remains as a second name for the same file.
  return ::link(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

int64_t FileModificationTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

int RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 1 : 0; }

int FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? 1 : 0;
}

int SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return 0;
  // Inode numbers are unique only within one device, so both must match. Hard links and followed
  // symbolic links count as the same file.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino ? 1 : 0;
}

const char* const kPathSeparators = "/";

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", not an empty string; "a/b" gives "a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

size_t FileNameLimit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 both on failure and when there is no fixed limit.
  return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

int RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

std::string WriteTargetOf(const std::string& path) {
  std::string target = path;
  // As many links as the system itself follows; a loop is left for the write to fail on.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A name that doesn't exist ends the walk too, so a dangling link yields the file it would
    // create.
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    // The spare byte exposes a cut-off result: a 5-byte link gets 6 bytes, and a readlink that
    // fills all 6 means the link has grown. Some file systems report size 0, hence 255.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return target;
    link.resize(static_cast<size_t>(length));
    // A relative link counts from the folder holding it: "/a/x" pointing to "../b" gives
    // "/a/../b".
    target = link[0] == '/' ? link : FolderOfPath(target) + "/" + link;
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
  // A folder, FIFO or device gives 0 with *error untouched, unlike a failed stat.
  return S_ISREG(st.st_mode) ? 1 : 0;
}

