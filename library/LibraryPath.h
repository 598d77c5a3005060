#pragma once

#include <functional>
#include <string>

// $LUMODESK_LIBRARY, else $XDG_DATA_HOME/lumodesk/library.sqlite, else
// ~/.local/share/lumodesk/library.sqlite. `environment` reads a variable (nullptr when unset);
// without one the process environment is read.
std::string DefaultLibraryPath(const std::function<const char*(const char*)>& environment = {});
