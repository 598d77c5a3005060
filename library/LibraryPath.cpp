/*
 * Picks the library's path, asking the given reader or the process environment for each variable.
 */
#include "LibraryPath.h"

#include "Environment.h"
#include "UserFolders.h"

std::string DefaultLibraryPath(const std::function<const char*(const char*)>& environment) {
  auto get = [&](const char* name) -> std::string {
    if (!environment) return EnvironmentText(name);
    const char* value = environment(name);
    // Unset becomes empty text, so both fall through to the default.
    return value ? value : "";
  };
  if (std::string path = get("LUMODESK_LIBRARY"); !path.empty()) return path;
  return UserDataFolder(get) + "/lumodesk/library.sqlite";
}
