#include "PortLock.h"

#include <cstdint>
#include <cstdio>

std::string PortLockFileName(const std::string& key) {
  // FNV-1a: port names may hold any byte and be long; the file name must be neither.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}
