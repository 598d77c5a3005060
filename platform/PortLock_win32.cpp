// Port locks on Windows: LockFileEx on a file in the user's own folder. The lock belongs to the
// handle, so a second lock in the same process conflicts too, and the system drops it when the
// process ends however it ends.
#include "PortLock.h"

#include <windows.h>

#include "Environment.h"
#include "OwnerOnlySecurity.h"
#include "WindowsText.h"

std::string PortLockFolder() {
  if (const std::string runtime = EnvironmentText("XDG_RUNTIME_DIR"); !runtime.empty())
    return runtime + "/lumodesk-locks";
  const std::string local = EnvironmentText("LOCALAPPDATA");
  return (local.empty() ? std::string(".") : local) + "\\lumodesk\\locks";
}

namespace {

bool UsableFolder(const std::string& folder) {
  const size_t slash = folder.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0) ::CreateDirectoryW(WideFromUtf8(folder.substr(0, slash)).c_str(), nullptr);
  COwnerOnlySecurity security;
  if (!::CreateDirectoryW(WideFromUtf8(folder).c_str(), security.Attributes()) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

CPortLock::~CPortLock() { ::CloseHandle(reinterpret_cast<HANDLE>(file_)); }

PortLockResult CPortLock::Acquire(const std::string& key, std::unique_ptr<CPortLock>& lock) {
  lock.reset();
  const std::string folder = PortLockFolder();
  if (!UsableFolder(folder)) return PortLockResult::Unavailable;
  HANDLE file = ::CreateFileW(WideFromUtf8(folder + "\\" + PortLockFileName(key)).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return PortLockResult::Unavailable;
  OVERLAPPED whole{};
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    const bool held = ::GetLastError() == ERROR_LOCK_VIOLATION;
    ::CloseHandle(file);
    return held ? PortLockResult::InUse : PortLockResult::Unavailable;
  }
  // For whoever looks into the folder: which port this file stands for. The locked range covers
  // the file, so only this handle writes it.
  const std::string text = key + "\n";
  DWORD written = 0;
  if (::SetEndOfFile(file)) ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  lock.reset(new CPortLock(reinterpret_cast<intptr_t>(file)));
  return PortLockResult::Locked;
}
