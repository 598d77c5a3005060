#pragma once
// The per-user settings file shared by the program, the command line and the port library:
// an INI file of sections and string entries.

#include <map>
#include <optional>
#include <string>
#include <vector>

// $LUMODESK_SETTINGS, else lumodesk/lumodesk.ini in UserConfigFolder() (~/.config, %APPDATA%).
std::string DefaultSettingsPath();

class CSettingsFile {
 public:
  explicit CSettingsFile(std::string path = DefaultSettingsPath());

  // A missing file is an empty one (1); 0 only when an existing file cannot be read.
  int Load();
  // Creates the folder when needed and replaces the file as a whole, keeping what it held:
  // comments, lines it does not understand, the order of entries and the line ending (CRLF
  // stays CRLF). 0 when a value holds a line break (it could not be read back) or the write fails.
  int Save() const;

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = {}) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
  std::vector<std::string> lines_;  // as read, without their line endings
  std::string lineEnd_ = "\n";
  bool endsWithLineEnd_ = true;
};
