#pragma once

#include <functional>
#include <string>

// $LUMODESK_LIBRARY, else lumodesk/library.sqlite in UserDataFolder() ($XDG_DATA_HOME, else
// ~/.local/share; on Windows %LOCALAPPDATA%). `environment` reads a variable (nullptr when unset);
// without one the process environment is read.
std::string DefaultLibraryPath(const std::function<const char*(const char*)>& environment = {});
