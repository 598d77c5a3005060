/*
 * Maps the thread, memory and calendar services onto pthreads and the C library.
 */
#include "SystemServices.h"

#include <pthread.h>
#include <sched.h>

#include <cstdlib>

void RaiseThreadPriority(std::thread& thread) {
  sched_param parameters{};
  parameters.sched_priority = sched_get_priority_max(SCHED_FIFO);
  pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &parameters);
}

void* AllocateAligned(size_t alignment, size_t bytes) { return std::aligned_alloc(alignment, bytes); }

void FreeAligned(void* memory) { std::free(memory); }

std::tm UtcTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fills our own struct, so concurrent calls do not share a static result.
  gmtime_r(&time, &parts);
  return parts;
}
