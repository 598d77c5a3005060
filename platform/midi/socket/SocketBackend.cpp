/*
 * Lists simulator sockets as MIDI ports and opens connections to them. Both port lists come from
 * the same scan of the socket folder, so a socket shows up as an input and as an output. Opening
 * either direction goes through one connect step, which checks the file, connects and checks the
 * peer's user; the descriptor then passes to a connection object that takes it over. No port list
 * is kept between calls: the folder is read afresh each time.
 */
#include "SocketBackend.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../MidiBackend.h"
#include "../MidiResult.h"
#include "SocketInputConnection.h"
#include "SocketOutputConnection.h"

#if defined(__linux__)
#include <sys/types.h>
#endif

namespace {

constexpr const char* kSuffix = ".sock";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Asks the kernel who is at the other end, so the answer does not depend on anything the peer
// sends. A failed query counts as a foreign user.
bool PeerIsOurUser(int fd) {
#if defined(__linux__)
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  if (getpeereid(fd, &uid, &gid) != 0) return false;
  return uid == getuid();
#endif
}

class CSocketBackend : public IMidiBackend {
 public:
  const char* Name() const override { return "socket"; }
  // The socket file's path, with the folder's links and relative parts resolved.
  std::string PortIdentity(const std::string& name) override {
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing folder still
    // gives an identity.
    std::filesystem::path folder = std::filesystem::weakly_canonical(MidiSocketFolder(), error);
    if (error) folder = MidiSocketFolder();
    return (folder / (name + kSuffix)).string();
  }

  std::vector<std::string> InputPortNames() override { return PortNames(); }
  std::vector<std::string> OutputPortNames() override { return PortNames(); }

  int32_t OpenInput(const std::string& name, IMidiByteSink& sink,
                    std::unique_ptr<IMidiInputConnection>& connection) override {
    int fd = -1;
    if (int32_t result = Connect(name, fd); result != kMidiOk) return result;
    connection = std::make_unique<CSocketInputConnection>(fd, sink);
    return kMidiOk;
  }

  int32_t OpenOutput(const std::string& name, std::unique_ptr<IMidiOutputConnection>& connection) override {
    int fd = -1;
    if (int32_t result = Connect(name, fd); result != kMidiOk) return result;
    // The device sends to every connection that still reads; this one only writes.
    shutdown(fd, SHUT_RD);
    connection = std::make_unique<CSocketOutputConnection>(fd);
    return kMidiOk;
  }

 private:
  static std::vector<std::string> PortNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(MidiSocketFolder(), error)) {
      std::string file = entry.path().filename().string();
      // A file called just .sock would give an empty port name, so the name must be longer than
      // the suffix's five characters: synth.sock becomes synth.
      if (file.size() <= std::strlen(kSuffix) || !file.ends_with(kSuffix)) continue;
      std::error_code statusError;
      if (!std::filesystem::is_socket(entry.status(statusError))) continue;
      names.push_back(file.substr(0, file.size() - std::strlen(kSuffix)));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static int32_t Connect(const std::string& name, int& fd) {
    std::string path = MidiSocketFolder() + "/" + name + kSuffix;
    std::error_code statusError;
    if (!std::filesystem::is_socket(std::filesystem::status(path, statusError))) return kMidiBadDeviceId;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its terminating null: where sun_path has 108 bytes, as on Linux, 107
    // characters pass and 108 are refused.
    if (path.size() >= sizeof address.sun_path) return kMidiError;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return kMidiError;
    // Keeps programs started from this process from inheriting the connection and holding it open
    // after it is closed here.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    int rc;
    do {
      rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    // A socket left behind by a simulator that has ended refuses; one of another user is not ours.
    if (rc != 0 || !PeerIsOurUser(fd)) {
      close(fd);
      fd = -1;
      return kMidiError;
    }
    return kMidiOk;
  }
};

}  // namespace

std::string MidiSocketFolder() {
  // Env returns an empty string for an unset variable too, so a variable set to nothing falls
  // through to the next choice.
  if (std::string folder = Env("LUMO_MIDI_SOCKET_DIR"); !folder.empty()) return folder;
  if (std::string runtime = Env("XDG_RUNTIME_DIR"); !runtime.empty()) return runtime + "/lumodesk-midi";
  return "/tmp/lumodesk-midi-" + std::to_string(getuid());
}

IMidiBackend& SocketBackend() {
  static CSocketBackend backend;
  return backend;
}
