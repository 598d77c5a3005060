/*
 * Supplies the names by which both ends of a simulator's pipes find each other, and the check of
 * who is at the other end. Both ends must build the name from the same folder, port name and
 * direction. The folder is therefore brought to one spelling before it is hashed.
 */
#include "SimulatorPipe.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "WindowsText.h"

namespace {

// The user's identity (SID) of a process, empty when it cannot be read.
std::vector<unsigned char> UserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  // The first call only asks for the size; the second fills the buffer.
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  const bool read = size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  ::CloseHandle(token);
  if (!read) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  const auto* bytes = static_cast<const unsigned char*>(sid);
  // The SID lies inside buffer, so its bytes are copied out.
  return {bytes, bytes + ::GetLengthSid(sid)};
}

}  // namespace

std::string SimulatorMarkerPath(const std::string& folder, const std::string& name) {
  return folder + "\\" + name + ".pipe";
}

std::string CanonicalSimulatorFolder(const std::string& folder) {
  std::error_code error;
  // The weak form also accepts a path whose last parts do not exist yet. On an error the folder is
  // used as given.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(WideFromUtf8(folder)), error);
  return error ? folder : Utf8FromWide(canonical.wstring());
}

std::wstring SimulatorPipeName(const std::string& folder, const std::string& name, SimulatorPipeDirection direction) {
  // FNV-1a of the folder: a pipe name has no folders, and its length is limited.
  uint64_t hash = 14695981039346656037ull;
  // Unsigned, so that UTF-8 bytes above 7F are not sign-extended into the hash.
  for (unsigned char c : CanonicalSimulatorFolder(folder)) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  wchar_t prefix[64];
  // Always 40 characters, since the hash is padded to 16 digits, so 64 is enough.
  std::swprintf(prefix, 64, L"\\\\.\\pipe\\lumodesk-midi-%016llx-", static_cast<unsigned long long>(hash));
  return prefix + WideFromUtf8(name) + (direction == SimulatorPipeDirection::kToDevice ? L"-in" : L"-out");
}

// A lookup that fails counts as another user.
bool PipePeerIsOurUser(HANDLE pipe, bool peerIsServer) {
  ULONG peer = 0;
  const BOOL known = peerIsServer ? ::GetNamedPipeServerProcessId(pipe, &peer) : ::GetNamedPipeClientProcessId(pipe, &peer);
  if (!known) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer);
  if (!process) return false;
  const std::vector<unsigned char> theirs = UserOf(process);
  ::CloseHandle(process);
  const std::vector<unsigned char> ours = UserOf(::GetCurrentProcess());
  // Two failed lookups would both be empty and compare equal, hence the check that ours was read.
  return !ours.empty() && theirs == ours;
}
