#pragma once
// What the library's receive callback was called with, one entry per call. The callback runs
// on the library's input thread, the test reads on its own.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CReceivedCalls {
 public:
  static CReceivedCalls& Instance() {
    static CReceivedCalls calls;
    return calls;
  }
  static void Callback(const uint8_t* bytes, int32_t count) {
    std::lock_guard lock(Instance().mutex_);
    Instance().calls_.emplace_back(bytes, bytes + count);
  }
  static void OtherCallback(const uint8_t*, int32_t) {
    std::lock_guard lock(Instance().mutex_);
    ++Instance().otherCalls_;
  }

  // The record is one for the whole test program; each test starts it afresh.
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    otherCalls_ = 0;
  }
  std::vector<std::vector<uint8_t>> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  size_t OtherCalls() {
    std::lock_guard lock(mutex_);
    return otherCalls_;
  }
  size_t TotalBytes() {
    std::lock_guard lock(mutex_);
    size_t total = 0;
    for (const auto& call : calls_) total += call.size();
    return total;
  }
  bool WaitForBytes(size_t count, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (TotalBytes() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TotalBytes() >= count;
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> calls_;
  size_t otherCalls_ = 0;
};
