#pragma once
// The per-user settings file shared by the program, the command line and the port library:
// an INI file of sections and string entries.

#include <map>
#include <optional>
#include <string>

// $LUMODESK_SETTINGS, else $XDG_CONFIG_HOME/lumodesk/lumodesk.ini, else ~/.config/lumodesk/lumodesk.ini.
std::string DefaultSettingsPath();

class CSettingsFile {
 public:
  explicit CSettingsFile(std::string path = DefaultSettingsPath());

  // A missing file is an empty one (1); 0 only when an existing file cannot be read.
  int Load();
  // Creates the folder when needed and replaces the file as a whole.
  int Save() const;

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = {}) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};
