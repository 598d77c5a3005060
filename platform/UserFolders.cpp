/*
 * Picks each folder by taking its XDG variable when that holds text, and the system's usual place
 * otherwise. Lookups go through Read, so a reader passed in replaces the real environment for the
 * fallbacks as well.
 */
#include "UserFolders.h"

#include "Environment.h"

namespace {

std::string Read(const EnvironmentReader& environment, const char* name) {
  // An empty std::function tests false, which selects the real environment.
  return environment ? environment(name) : EnvironmentText(name);
}

// Where the system keeps a user's settings and data when no XDG variable says otherwise.
#ifdef _WIN32
std::string SystemConfigFolder(const EnvironmentReader& environment) { return Read(environment, "APPDATA"); }
std::string SystemDataFolder(const EnvironmentReader& environment) { return Read(environment, "LOCALAPPDATA"); }
#else
std::string Home(const EnvironmentReader& environment) {
  const std::string home = Read(environment, "HOME");
  // Without HOME the folders become relative to the working directory: "./.config" and
  // "./.local/share".
  return home.empty() ? std::string(".") : home;
}
std::string SystemConfigFolder(const EnvironmentReader& environment) { return Home(environment) + "/.config"; }
std::string SystemDataFolder(const EnvironmentReader& environment) { return Home(environment) + "/.local/share"; }
#endif

}  // namespace

std::string UserConfigFolder(const EnvironmentReader& environment) {
  const std::string config = Read(environment, "XDG_CONFIG_HOME");
  return config.empty() ? SystemConfigFolder(environment) : config;
}

std::string UserDataFolder(const EnvironmentReader& environment) {
  const std::string data = Read(environment, "XDG_DATA_HOME");
  return data.empty() ? SystemDataFolder(environment) : data;
}
