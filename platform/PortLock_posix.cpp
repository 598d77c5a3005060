#include "PortLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// The folder must be ours alone: a lock file someone else can replace locks nothing.
bool UsableFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 0077) == 0;
}

}  // namespace

std::string PortLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/lumodesk-locks";
  return "/tmp/lumodesk-locks-" + std::to_string(getuid());
}

CPortLock::~CPortLock() { close(static_cast<int>(file_)); }

PortLockResult CPortLock::Acquire(const std::string& key, std::unique_ptr<CPortLock>& lock) {
  lock.reset();
  const std::string folder = PortLockFolder();
  if (!UsableFolder(folder)) return PortLockResult::Unavailable;
  const int fd = open((folder + "/" + PortLockFileName(key)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return PortLockResult::Unavailable;
  // flock, not fcntl: its lock belongs to this open file, so a second lock in the same process
  // conflicts too, and closing some other descriptor of the file does not drop it.
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? PortLockResult::InUse : PortLockResult::Unavailable;
  }
  // For whoever looks into the folder: which port this file stands for.
  if (ftruncate(fd, 0) == 0) {
    const std::string text = key + "\n";
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
  }
  lock.reset(new CPortLock(fd));
  return PortLockResult::Locked;
}
