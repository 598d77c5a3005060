/*
 * Counts from the construction of one steady-clock object, so a change to the system time does not
 * move it.
 */
#include "Clock.h"

#include <chrono>
#include <thread>

namespace {

class CSteadyClock final : public IClock {
 public:
  uint32_t NowMs() override {
    auto since = std::chrono::steady_clock::now() - start_;
    // The cast keeps the low 32 bits: 4294967296 ms reads as 0.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

CSteadyClock g_system;

}  // namespace

IClock& SystemClock() { return g_system; }
