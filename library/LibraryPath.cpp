/*
 * Picks the library's file path by taking the first environment variable that has text in it; one
 * that is set but empty is passed over.
 */
#include "LibraryPath.h"

#include <cstdlib>

std::string DefaultLibraryPath(const std::function<const char*(const char*)>& environment) {
  auto get = [&](const char* name) -> std::string {
    const char* value = environment ? environment(name) : std::getenv(name);
    return value ? value : "";
  };
  if (std::string path = get("LUMODESK_LIBRARY"); !path.empty()) return path;
  if (std::string data = get("XDG_DATA_HOME"); !data.empty()) return data + "/lumodesk/library.sqlite";
  return get("HOME") + "/.local/share/lumodesk/library.sqlite";
}
