#include "SystemServices.h"

#include <malloc.h>
#include <pthread.h>
#include <windows.h>

void RaiseThreadPriority(std::thread& thread) {
  // The POSIX-threads runtime's thread behind std::thread carries the Windows handle.
  ::SetThreadPriority(reinterpret_cast<HANDLE>(pthread_gethandle(thread.native_handle())), THREAD_PRIORITY_TIME_CRITICAL);
}

// The C runtime here has no aligned_alloc: memory from _aligned_malloc needs _aligned_free.
void* AllocateAligned(size_t alignment, size_t bytes) { return ::_aligned_malloc(bytes, alignment); }

void FreeAligned(void* memory) { ::_aligned_free(memory); }

std::tm UtcTime(int64_t seconds) {
  const __time64_t time = static_cast<__time64_t>(seconds);
  std::tm parts{};
  ::_gmtime64_s(&parts, &time);
  return parts;
}
