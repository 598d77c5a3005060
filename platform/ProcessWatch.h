#pragma once
// Whether another process, named by its id, is still running. lumo8-sim watches the program that
// started it this way, so it ends with that program even when the program is killed outright and
// never gets to stop it.

#include <cstdint>

class CProcessWatch {
 public:
  CProcessWatch() = default;
  ~CProcessWatch();
  CProcessWatch(const CProcessWatch&) = delete;
  CProcessWatch& operator=(const CProcessWatch&) = delete;

  // Starts watching process `pid`; false when no process of that id runs.
  bool Watch(std::int64_t pid);
  // True once the watched process has ended (cheap: meant to be asked every loop round).
  bool Ended();

 private:
#ifdef _WIN32
  void* process_ = nullptr;  // its handle, which keeps its id from being given to another process
#else
  std::int64_t pid_ = 0;
  bool isParent_ = false;  // it is this process's parent
#endif
};
