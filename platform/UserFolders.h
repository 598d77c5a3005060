#pragma once
// Where the user's own files go. The same variables override the places on every system.

#include <functional>
#include <string>

// Reads an environment variable, empty when unset; tests give one of their own.
using EnvironmentReader = std::function<std::string(const char*)>;

// Settings: $XDG_CONFIG_HOME, else ~/.config (Windows: %APPDATA%).
std::string UserConfigFolder(const EnvironmentReader& environment = {});
// Data such as the library: $XDG_DATA_HOME, else ~/.local/share (Windows: %LOCALAPPDATA%).
std::string UserDataFolder(const EnvironmentReader& environment = {});
