#include "ProcessWatch.h"

#include <windows.h>

CProcessWatch::~CProcessWatch() {
  if (process_) ::CloseHandle(process_);
}

bool CProcessWatch::Watch(std::int64_t pid) {
  if (pid <= 0 || pid > 0xFFFFFFFFll) return false;
  // SYNCHRONIZE is all a wait needs, and any process of the same user grants it. While the handle
  // is open the id is not given to another process.
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return false;
  if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
    ::CloseHandle(process);
    return false;
  }
  if (process_) ::CloseHandle(process_);
  process_ = process;
  return true;
}

bool CProcessWatch::Ended() { return process_ && ::WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
