#pragma once
// Loading a shared library by absolute path and looking its exports up by name.

#include <string>

class CDynamicLibrary {
 public:
  CDynamicLibrary() = default;
  ~CDynamicLibrary();
  CDynamicLibrary(const CDynamicLibrary&) = delete;
  CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

  // Refuses relative paths: a library must never be picked up from the search path or the
  // working folder. 1 when loaded.
  int Open(const std::string& absolutePath);
  int IsOpen() const { return handle_ != nullptr; }
  // The export's address, nullptr when it is missing or nothing is loaded.
  void* Symbol(const char* name) const;
  void Close();

 private:
  void* handle_ = nullptr;
};

// The folder that holds the running executable, without a trailing separator; "" when unknown.
std::string ExecutableFolder();

// The file name the port library has on this platform.
const char* PortLibraryFileName();
