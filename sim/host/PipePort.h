#pragma once
// The simulator's end of its MIDI cable on Windows: two named pipes (SimulatorPipe.h) that take
// any number of connections, and a file <folder>\<name>.pipe that lets the programs find it by
// name. Every byte written into the MIDI IN pipe is MIDI IN; MIDI OUT goes to every connection of
// the MIDI OUT pipe, never blocking on a slow one: what the system will not take at once waits
// in a queue of up to 1 MiB per connection, and a connection further behind misses the bytes.
// Only processes of this user can connect.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "SimHostPort.h"

class CPipePort : public ISimHostPort {
 public:
  CPipePort() = default;
  ~CPipePort() override;
  CPipePort(const CPipePort&) = delete;
  CPipePort& operator=(const CPipePort&) = delete;

  // Creates the folder if needed, the pipes and the file that names them. A name whose pipes
  // another running simulator holds is refused; a file left by one that died is replaced.
  bool Open(const std::string& folder, const std::string& name, std::string& error);
  const std::string& Path() const { return path_; }

  bool Poll(int timeoutMs, SimWakeHandle wake, const std::function<void(std::span<const std::uint8_t>)>& received) override;
  void Send(std::span<const std::uint8_t> bytes) override;
  // Closes every connection and removes the file.
  void Close() override;

 private:
  static constexpr std::size_t kMaxQueuedBytes = 1 << 20;
  // One instance of a pipe: waiting for a program, or connected to one.
  struct CInstance {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    bool pending = false;    // an overlapped connect, read or write is under way
    bool connected = false;
    std::vector<std::uint8_t> buffer;  // what a read fills or a write sends, untouched while pending
    std::vector<std::uint8_t> queued;  // MIDI OUT not yet handed to the system
    ~CInstance();
  };
  std::unique_ptr<CInstance> NewInstance(bool toDevice, bool first, std::string& error);
  bool Listen(CInstance& instance);
  void Advance(std::vector<std::unique_ptr<CInstance>>& instances, bool toDevice,
               const std::function<void(std::span<const std::uint8_t>)>& received);
  void StartRead(CInstance& instance);
  void StartWrite(CInstance& instance);

  std::string folder_;
  std::string name_;
  std::string path_;
  std::vector<std::unique_ptr<CInstance>> toDevice_;    // the last one listens
  std::vector<std::unique_ptr<CInstance>> fromDevice_;  // the last one listens
};
