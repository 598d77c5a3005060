#include "ProcessWatch.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

namespace {

bool Exists(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

CProcessWatch::~CProcessWatch() = default;

bool CProcessWatch::Watch(std::int64_t pid) {
  if (pid <= 0 || pid != static_cast<pid_t>(pid) || !Exists(static_cast<pid_t>(pid))) return false;
  pid_ = pid;
  // A parent that ends hands its children to init (or a subreaper), so the parent id changes at
  // once and for good; asking for the id itself could meet a new process that got it again.
  isParent_ = getppid() == static_cast<pid_t>(pid);
  return true;
}

bool CProcessWatch::Ended() {
  if (pid_ <= 0) return false;
  const pid_t pid = static_cast<pid_t>(pid_);
  return isParent_ ? getppid() != pid : !Exists(pid);
}
