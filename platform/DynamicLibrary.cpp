#include "DynamicLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include <climits>
#include <vector>

namespace {

bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  // "C:\x" and "\\host" pass; "C:x" and "\x" do not, as they depend on the current folder or
  // drive.
  return path.size() > 2 && ((path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
                             (path[0] == '\\' && path[1] == '\\'));
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  // A slash at index 0 is kept, so "/app" gives "/" and not an empty string.
  return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

CDynamicLibrary::~CDynamicLibrary() { Close(); }

int CDynamicLibrary::Open(const std::string& absolutePath) {
  Close();
  if (!IsAbsolute(absolutePath)) return 0;
#ifdef _WIN32
  // LOAD_WITH_ALTERED_SEARCH_PATH makes the library's own dependencies resolve beside it.
  handle_ = reinterpret_cast<void*>(
      ::LoadLibraryExA(absolutePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
#else
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  return handle_ ? 1 : 0;
}

void* CDynamicLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
  return ::dlsym(handle_, name);
#endif
}

void CDynamicLibrary::Close() {
  if (!handle_) return;
#ifdef _WIN32
  // Left loaded until the process ends: a library whose threads live as long as it does (the
  // port library's input thread) would have them joined while Windows unloads it, under the
  // loader lock that every ending thread needs, and never be done.
#else
  ::dlclose(handle_);
#endif
  handle_ = nullptr;
}

std::string ExecutableFolder() {
#if defined(_WIN32)
  std::vector<char> path(MAX_PATH);
  for (;;) {
    DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A truncated path fills the buffer, so only a smaller count is complete; otherwise the buffer
    // doubles and the call is repeated.
    if (n < path.size()) return FolderOf(std::string(path.data(), n));
    path.resize(path.size() * 2);
  }
#elif defined(__APPLE__)
  uint32_t size = 0;
  // With size 0 this call only stores the needed size.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> path(size + 1);
  if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
  char resolved[PATH_MAX];
  if (!::realpath(path.data(), resolved)) return {};
  return FolderOf(resolved);
#else
  std::vector<char> path(PATH_MAX);
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts silently and adds no terminator, so a full buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  return FolderOf(std::string(path.data(), static_cast<size_t>(n)));
#endif
}

const char* PortLibraryFileName() {
#if defined(_WIN32)
  return "PortLink.dll";
#elif defined(__APPLE__)
  return "libPortLink.dylib";
#else
  return "libPortLink.so";
#endif
}
