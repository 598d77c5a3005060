#include "PlatformFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

CPlatformFile::~CPlatformFile() { Close(); }

int CPlatformFile::OpenForReading(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return 0;
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return 0;
  }
  return 1;
}

int CPlatformFile::CreateForWriting(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ ? 1 : 0;
}

int CPlatformFile::CreateNew(const std::string& path) {
  Close();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    return 0;
  }
  return 1;
}

size_t CPlatformFile::Read(void* buffer, size_t count) {
  if (!file_ || count == 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

int CPlatformFile::Write(const void* buffer, size_t count) {
  if (!file_) return 0;
  if (count == 0) return 1;
  return std::fwrite(buffer, 1, count, file_) == count ? 1 : 0;
}

int CPlatformFile::Seek(int64_t offset) {
  if (!file_) return 0;
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 ? 1 : 0;
}

int64_t CPlatformFile::Size() const {
  if (!file_) return -1;
  std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int CPlatformFile::Flush() {
  if (!file_) return 0;
  return std::fflush(file_) == 0 ? 1 : 0;
}

int CPlatformFile::Sync() {
  if (!Flush()) return 0;
  return ::fsync(fileno(file_)) == 0 ? 1 : 0;
}

int CPlatformFile::Close() {
  if (!file_) return 0;
  int ok = std::fclose(file_) == 0 ? 1 : 0;
  file_ = nullptr;
  return ok;
}

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& contents) {
  contents.clear();
  CPlatformFile file;
  if (!file.OpenForReading(path)) return 0;
  int64_t size = file.Size();
  if (size < 0) return 0;
  contents.resize(static_cast<size_t>(size));
  if (file.Read(contents.data(), contents.size()) != contents.size()) {
    contents.clear();
    return 0;
  }
  return 1;
}

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 1 : 0; }

int FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? 1 : 0;
}

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

CAtomicFileWriter::~CAtomicFileWriter() {
  if (!committed_) Abandon();
}

int CAtomicFileWriter::Open() {
  Abandon();
  committed_ = false;
  // Same folder as the target, so the rename cannot cross file systems.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target_ + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (file_.CreateNew(candidate)) {
      tempPath_ = candidate;
      return 1;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

int CAtomicFileWriter::Commit() {
  if (tempPath_.empty() || !file_.IsOpen()) return 0;
  bool written = file_.Sync() == 1;
  written = file_.Close() == 1 && written;
  if (!written || std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    Abandon();
    return 0;
  }
  tempPath_.clear();
  committed_ = true;
  return 1;
}

void CAtomicFileWriter::Abandon() {
  file_.Close();
  if (!tempPath_.empty()) {
    RemoveFile(tempPath_);
    tempPath_.clear();
  }
}
