// The file calls on Windows: wide (UTF-16) names throughout, so a UTF-8 name with any letters
// opens the file it names.
#include "PlatformFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "MessageTexts.h"
#include "OwnerOnlySecurity.h"
#include "PlatformFileSystem.h"
#include "WindowsText.h"

namespace {

void SetErrnoFromLastError() {
  switch (::GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: errno = EACCES; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
  }
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A stdio stream over a handle; the handle is closed with the stream, or here when that fails.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = ::_fdopen(fd, mode);
  if (!file) ::_close(fd);
  return file;
}

// A handle on a disk file (not a folder, console, pipe or device such as NUL).
bool IsDiskFile(HANDLE handle) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HANDLE OpenForQuery(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too, so it can be told apart.
  return ::CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

}  // namespace

int CPlatformFile::OpenForReading(const std::string& path) {
  Close();
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  error_ = {};
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return Failed();
  }
  if (!IsDiskFile(handle)) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool folder = ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(handle);
    errno = folder ? EISDIR : EINVAL;
    if (folder) return Failed();
    error_ = {EINVAL, Tr(kReasonNotARegularFile)};
    return 0;
  }
  file_ = StreamOf(handle, _O_RDONLY, "rb");
  return file_ ? 1 : Failed();
}

namespace {
// A file opened for writing as `disposition` says (CREATE_ALWAYS, CREATE_NEW); nullptr with errno set.
std::FILE* OpenForWritingAs(const std::string& path, DWORD disposition) {
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return nullptr;
  }
  return StreamOf(handle, _O_WRONLY, "wb");
}
}  // namespace

int CPlatformFile::CreateForWriting(const std::string& path) {
  Close();
  error_ = {};
  file_ = OpenForWritingAs(path, CREATE_ALWAYS);
  return file_ ? 1 : Failed();
}

int CPlatformFile::CreateNew(const std::string& path) {
  Close();
  error_ = {};
  file_ = OpenForWritingAs(path, CREATE_NEW);
  return file_ ? 1 : Failed();
}

int CPlatformFile::Seek(int64_t offset) {
  if (!file_) return 0;
  return ::_fseeki64(file_, offset, SEEK_SET) == 0 ? 1 : 0;
}

int64_t CPlatformFile::Size() const {
  if (!file_) return -1;
  std::fflush(file_);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file_))), &size)) return -1;
  return static_cast<int64_t>(size.QuadPart);
}

int CPlatformFile::Sync() {
  if (!Flush()) return 0;
  if (::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file_))))) return 1;
  SetErrnoFromLastError();
  return Failed();
}

int RemoveFile(const std::string& path) { return ::DeleteFileW(WideFromUtf8(path).c_str()) ? 1 : 0; }

namespace {

// Makes a new folder (or file) named prefix, six random characters and suffix in the temporary
// folder, which only this user can open; its path, empty when none could be made.
template <typename Make>
std::string MakePrivateTemp(const std::string& prefix, const std::string& suffix, Make make) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  COwnerOnlySecurity security;
  if (!security.Attributes()) return {};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const std::string path = Utf8FromWide(std::wstring(temp, length)) + name + suffix;
    if (make(WideFromUtf8(path), security.Attributes())) return path;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return {};
  }
  return {};
}

}  // namespace

std::string CreatePrivateTempFolder(const std::string& prefix) {
  return MakePrivateTemp(prefix, "", [](const std::wstring& path, SECURITY_ATTRIBUTES* security) {
    return ::CreateDirectoryW(path.c_str(), security) != 0;
  });
}

std::string CreatePrivateTempFile(const std::string& prefix, const std::string& suffix) {
  return MakePrivateTemp(prefix, suffix, [](const std::wstring& path, SECURITY_ATTRIBUTES* security) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
  });
}

std::string CreateUniqueFile(const std::string& pathPrefix) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = pathPrefix;
    for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    CPlatformFile file;
    if (file.CreateNew(path)) return path;
    if (errno != EEXIST) return {};
  }
  return {};
}

namespace {
// The hold is a lock on one byte far past any data, so it keeps nobody from the file's contents.
constexpr DWORD kHoldOffsetHigh = 0x40000000;

int LockHoldByte(HANDLE handle, DWORD flags) {
  OVERLAPPED at{};
  at.OffsetHigh = kHoldOffsetHigh;
  return ::LockFileEx(handle, flags, 0, 1, 0, &at) ? 1 : 0;
}
}  // namespace

int CHeldUniqueFile::Create(const std::string& pathPrefix) {
  Release();
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = pathPrefix;
    for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    // Made and held in one step, so no other program ever sees it unheld.
    HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      SetErrnoFromLastError();
      if (errno == EEXIST) continue;
      return 0;
    }
    if (!LockHoldByte(handle, LOCKFILE_EXCLUSIVE_LOCK)) {
      SetErrnoFromLastError();
      ::CloseHandle(handle);
      ::DeleteFileW(WideFromUtf8(path).c_str());
      return 0;
    }
    path_ = path;
    handle_ = reinterpret_cast<intptr_t>(handle);
    return 1;
  }
  errno = EEXIST;
  return 0;
}

void CHeldUniqueFile::Release() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

int IsHeldByNobody(const std::string& path) {
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  const int free = LockHoldByte(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
  ::CloseHandle(handle);  // closing lets go of the lock it took
  return free;
}

std::string WriteAccessProblem(const std::string& path) {
  // A read-only attribute on the file is what stops a write here; a folder's access list is
  // only known when a file is made in it, which the caller then reports.
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    errno = EACCES;
    return std::strerror(errno);
  }
  return {};
}

void RestoreSideFileModes(const std::string&, const std::vector<std::string>&) {}

// A new file takes its folder's access list, as the file it replaces did.
void CopyPermissionBits(const std::string&, const std::string&) {}

int PublishNewFile(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken, in one step.
  if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 1;
  SetErrnoFromLastError();
  return 0;
}

int64_t FileModificationTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  // 100 ns steps since 1601.
  const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
  return static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
}

int RemoveEmptyFolder(const std::string& path) { return ::RemoveDirectoryW(WideFromUtf8(path).c_str()) ? 1 : 0; }

int FileExists(const std::string& path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int SameFile(const std::string& a, const std::string& b) {
  HANDLE first = OpenForQuery(a);
  if (first == INVALID_HANDLE_VALUE) return 0;
  HANDLE second = OpenForQuery(b);
  BY_HANDLE_FILE_INFORMATION one{}, two{};
  const bool same = second != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(first, &one) &&
                    ::GetFileInformationByHandle(second, &two) &&
                    one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
                    one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
  ::CloseHandle(first);
  if (second != INVALID_HANDLE_VALUE) ::CloseHandle(second);
  return same ? 1 : 0;
}

const char* const kPathSeparators = "/\\";

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return ".";
  // "C:\" and "\" keep their separator: they are folders of their own.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// 255 UTF-16 units; a UTF-8 byte is never fewer units than bytes, so 255 bytes always fit.
size_t FileNameLimit(const std::string&) { return 255; }

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

int RenameOver(const std::string& from, const std::string& to) {
  if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 1;
  SetErrnoFromLastError();
  return 0;
}

// Links are rare on Windows and followed by the system when the file is opened; the rename that
// replaces a file replaces a link itself, which is what a user who made one there expects less,
// but nothing here is lost or written elsewhere.
std::string WriteTargetOf(const std::string& path) { return path; }

int IsReplaceableTarget(const std::string& path, CFileError* error) {
  HANDLE handle = OpenForQuery(path);
  if (handle == INVALID_HANDLE_VALUE) {
    // A missing name is created; a missing folder on the way is for the write to report.
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return 1;
    SetErrnoFromLastError();
    if (error) *error = LastSystemFileError();
    return 0;
  }
  const bool disk = IsDiskFile(handle);
  ::CloseHandle(handle);
  return disk ? 1 : 0;
}
