#pragma once
// Small system services the layers above need in one shape on every system.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <thread>

// Asks for the highest scheduling priority for a thread that must not let received data wait
// (real time on POSIX, time critical on Windows); without the right to it the thread keeps its own.
void RaiseThreadPriority(std::thread& thread);

// Memory aligned to `alignment` (a power of two that divides bytes); nullptr when none is left.
// Freed with FreeAligned only.
void* AllocateAligned(size_t alignment, size_t bytes);
void FreeAligned(void* memory);

// The calendar time in UTC of seconds since 1970.
std::tm UtcTime(int64_t seconds);
