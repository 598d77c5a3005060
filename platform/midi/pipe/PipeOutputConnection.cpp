/*
 * Writes bytes to a pipe so that a blocked write can be given up. Send starts an overlapped write
 * and waits for either its completion or WakeUp. WakeUp alone stops nothing: the cancel flag must
 * be set before it.
 */
#include "PipeOutputConnection.h"

#include "../MidiResult.h"

CPipeOutputConnection::CPipeOutputConnection(HANDLE pipe)
    : pipe_(pipe),
      written_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CPipeOutputConnection::~CPipeOutputConnection() {
  ::CloseHandle(pipe_);
  if (written_) ::CloseHandle(written_);
  if (wake_) ::CloseHandle(wake_);
}

int32_t CPipeOutputConnection::Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) {
  if (!written_ || !wake_) return kMidiError;
  size_t sent = 0;
  while (sent < count) {
    if (cancel) return kMidiError;
    OVERLAPPED overlapped{};
    overlapped.hEvent = written_;
    // 150000 bytes go out as 65536, 65536 and 18928, with cancel checked before each.
    const DWORD chunk = static_cast<DWORD>(count - sent < 65536 ? count - sent : 65536);
    if (!::WriteFile(pipe_, bytes + sent, chunk, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING)
      return kMidiError;  // the device hung up
    // Woken while the pipe is full: a cancel ends the write, anything else waits on.
    for (;;) {
      HANDLE handles[2] = {written_, wake_};
      const DWORD woken = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      if (woken == WAIT_OBJECT_0) break;
      // A wake-up left over from earlier finds cancel unset and just waits again.
      if (woken != WAIT_OBJECT_0 + 1 || cancel) {
        ::CancelIoEx(pipe_, &overlapped);
        break;
      }
    }
    DWORD done = 0;
    // Waits even after a cancel, because the system uses overlapped and the bytes until the write
    // has ended.
    const BOOL ok = ::GetOverlappedResult(pipe_, &overlapped, &done, TRUE);
    sent += done;
    if (!ok) return kMidiError;
  }
  return kMidiOk;
}

void CPipeOutputConnection::WakeUp() {
  if (wake_) ::SetEvent(wake_);
}
