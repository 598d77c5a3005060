#pragma once
// A folder of the test's own, removed with everything in it when the object goes: concurrent test
// runs never share a file name. The one place the tests, benchmarks and fuzz harnesses make one.

#include <stdlib.h>

#include <cstdint>
#ifdef _WIN32
#include <random>
#endif
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class CTempFolder {
 public:
  // <parent>/<prefix>-XXXXXX, in the system's temporary folder unless a parent is given; Made()
  // says whether it could be made.
  explicit CTempFolder(const std::string& prefix = "lumo-test", const std::filesystem::path& parent = {}) {
    const std::filesystem::path in = parent.empty() ? std::filesystem::temp_directory_path() : parent;
    std::string pattern = (in / (prefix + "-XXXXXX")).string();
#ifdef _WIN32
    // No mkdtemp: a random name, made only if nobody has it yet.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      for (size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = "abcdefghijklmnopqrstuvwxyz"[random() % 26];
      std::error_code error;
      if (std::filesystem::create_directory(pattern, error)) path_ = pattern;
    }
#else
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
  }
  ~CTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // A file or folder in it (made by nobody yet).
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return Path(name); }

  // Makes the folder `name` (and any folders on the way) in it; its path.
  std::string SubFolder(const std::string& name) const {
    const std::string path = Path(name);
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
  }
  // Writes the file `name` in it with these contents; its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return WriteText(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string WriteText(const std::string& name, std::string_view text) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
  }

 private:
  std::string path_;
};
