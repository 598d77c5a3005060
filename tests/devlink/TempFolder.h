/*
 * Creates a uniquely named directory on construction, hands out paths inside it and writes byte
 * vectors to files there, then deletes the whole tree on destruction.
 */
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A folder under /tmp that is removed with everything in it when the test ends.
class CTempFolder {
 public:
  CTempFolder() {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array.
    char pattern[] = "/tmp/lumo-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~CTempFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = *this / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::string path_;
};
