#include "SettingsFile.h"

#include <filesystem>
#include <vector>

#include "Environment.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "UserFolders.h"

namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string DefaultSettingsPath() {
  if (std::string explicitPath = EnvironmentText("LUMODESK_SETTINGS"); !explicitPath.empty()) return explicitPath;
  return UserConfigFolder() + "/lumodesk/lumodesk.ini";
}

CSettingsFile::CSettingsFile(std::string path) : path_(std::move(path)) {}

namespace {

// "[name]" gives the section's name; anything else gives nothing.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string text = Trim(line);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  return Trim(text.substr(1, text.size() - 2));
}

// "key=value" gives the key; comments, blank lines and other text give nothing.
std::optional<std::string> KeyOf(const std::string& line) {
  const std::string text = Trim(line);
  if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[') return std::nullopt;
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return Trim(text.substr(0, equals));
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

int CSettingsFile::Load() {
  sections_.clear();
  lines_.clear();
  lineEnd_ = "\n";
  endsWithLineEnd_ = true;
  if (!FileExists(path_)) return 1;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path_, bytes)) return 0;
  const std::string text(bytes.begin(), bytes.end());
  // The file's own line ending is kept when it is written again: an editor on another system
  // may have written it.
  const size_t firstBreak = text.find('\n');
  if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') lineEnd_ = "\r\n";
  endsWithLineEnd_ = text.empty() || text.back() == '\n';
  std::string section;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    lines_.push_back(line);
    if (std::optional<std::string> name = SectionOf(line)) {
      section = *name;
    } else if (std::optional<std::string> key = KeyOf(line)) {
      const size_t equals = line.find('=');
      sections_[section][*key] = Trim(line.substr(equals + 1));
    }
  }
  return 1;
}

int CSettingsFile::Save() const {
  // A line break in a value would end its line and start another: the file could not be read
  // back as written.
  for (const auto& [section, entries] : sections_) {
    if (HasLineBreak(section)) return 0;
    for (const auto& [key, value] : entries)
      if (HasLineBreak(key) || HasLineBreak(value)) return 0;
  }
  std::error_code error;
  std::filesystem::path folder = PathFromUtf8(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);

  // The file as it was read, with the values of known keys replaced in place and new entries
  // added at the end of their section: comments, unknown lines and the order stay.
  std::vector<std::string> lines;
  std::map<std::string, std::map<std::string, bool>> written;
  std::map<std::string, size_t> sectionEnd;  // after the last entry or header of each section
  std::string section;
  bool sectionSeen = false;
  for (const std::string& line : lines_) {
    if (std::optional<std::string> name = SectionOf(line)) {
      section = *name;
      sectionSeen = true;
      lines.push_back(line);
      sectionEnd[section] = lines.size();
      continue;
    }
    std::optional<std::string> key = KeyOf(line);
    const std::optional<std::string> value = key ? Get(section, *key) : std::nullopt;
    if (value) {
      // Spacing around "=" as the file has it.
      const size_t valueAt = line.find_first_not_of(" \t", line.find('=') + 1);
      lines.push_back(line.substr(0, valueAt == std::string::npos ? line.size() : valueAt) + *value);
      written[section][*key] = true;
    } else {
      lines.push_back(line);
    }
    if (key || (!sectionSeen && Trim(line).size())) sectionEnd[section] = lines.size();
  }
  for (const auto& [name, entries] : sections_) {
    std::vector<std::string> added;
    for (const auto& [key, value] : entries)
      if (!written[name][key]) added.push_back(key + "=" + value);
    if (added.empty()) continue;
    auto end = sectionEnd.find(name);
    if (end == sectionEnd.end()) {
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
      if (!name.empty() || sectionSeen) lines.push_back("[" + name + "]");
      lines.insert(lines.end(), added.begin(), added.end());
      sectionEnd[name] = lines.size();
      lines.push_back("");  // a blank line after each section, as a new file has them
      continue;
    }
    const size_t at = end->second;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    for (auto& [other, position] : sectionEnd)
      if (position >= at && other != name) position += added.size();
    end->second = at + added.size();
  }

  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || endsWithLineEnd_ || lines.size() > lines_.size()) text += lineEnd_;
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
