#include "PipeInputConnection.h"

#include <cstdint>

CPipeInputConnection::CPipeInputConnection(HANDLE pipe, IMidiByteSink& sink)
    : pipe_(pipe), stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), sink_(sink) {
  reader_ = std::thread([this] { ReadLoop(); });
}

CPipeInputConnection::~CPipeInputConnection() {
  if (stop_) ::SetEvent(stop_);
  ::CancelIoEx(pipe_, nullptr);
  reader_.join();
  ::CloseHandle(pipe_);
  if (stop_) ::CloseHandle(stop_);
}

void CPipeInputConnection::ReadLoop() {
  HANDLE readDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!readDone) return;
  uint8_t buffer[4096];
  for (;;) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = readDone;
    DWORD count = 0;
    if (!::ReadFile(pipe_, buffer, sizeof buffer, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING) break;
    HANDLE handles[2] = {readDone, stop_};
    const DWORD woken = ::WaitForMultipleObjects(stop_ ? 2 : 1, handles, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) ::CancelIoEx(pipe_, &overlapped);
    // Waits for the read to end (cancelled or not): the buffer is ours again only then.
    const BOOL read = ::GetOverlappedResult(pipe_, &overlapped, &count, TRUE);
    if (woken != WAIT_OBJECT_0 || !read) break;  // stopped, or the device hung up: the cable is unplugged
    if (count > 0) sink_.OnMidiBytes(buffer, count);
  }
  ::CloseHandle(readDone);
}
