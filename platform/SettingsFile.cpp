#include "SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "PlatformFile.h"

namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string DefaultSettingsPath() {
  if (std::string explicitPath = EnvOrEmpty("LUMODESK_SETTINGS"); !explicitPath.empty()) return explicitPath;
  std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
  if (config.empty()) {
    std::string home = EnvOrEmpty("HOME");
    config = (home.empty() ? std::string(".") : home) + "/.config";
  }
  return config + "/lumodesk/lumodesk.ini";
}

CSettingsFile::CSettingsFile(std::string path) : path_(std::move(path)) {}

int CSettingsFile::Load() {
  sections_.clear();
  if (!FileExists(path_)) return 1;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path_, bytes)) return 0;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    sections_[section][Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  return 1;
}

int CSettingsFile::Save() const {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::string text;
  for (const auto& [section, entries] : sections_) {
    text += "[" + section + "]\n";
    for (const auto& [key, value] : entries) text += key + "=" + value + "\n";
    text += "\n";
  }
  CAtomicFileWriter writer(path_);
  if (!writer.Open() || !writer.Write(text.data(), text.size())) return 0;
  return writer.Commit();
}

std::optional<std::string> CSettingsFile::Get(const std::string& section, const std::string& key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return std::nullopt;
  auto e = s->second.find(key);
  if (e == s->second.end()) return std::nullopt;
  return e->second;
}

std::string CSettingsFile::GetString(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
  return Get(section, key).value_or(fallback);
}

void CSettingsFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  sections_[section][key] = value;
}
