#include "MidiDeviceList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "MidiResult.h"
#include "SocketTestPeer.h"
#include "socket/SocketBackend.h"

namespace {

std::vector<std::string> InputNames() {
  std::vector<std::string> names;
  for (uint32_t device = 0; device < MidiInGetNumDevs(); ++device) {
    MidiDeviceCaps caps;
    EXPECT_EQ(MidiInGetDevCaps(device, caps), kMidiOk);
    names.push_back(caps.productName);
  }
  return names;
}

std::vector<std::string> OutputNames() {
  std::vector<std::string> names;
  for (uint32_t device = 0; device < MidiOutGetNumDevs(); ++device) {
    MidiDeviceCaps caps;
    EXPECT_EQ(MidiOutGetDevCaps(device, caps), kMidiOk);
    names.push_back(caps.productName);
  }
  return names;
}

TEST(MidiDeviceList, ListsEverySocketOfTheFolderAfterTheSystemPortsSortedByNameAndPrintsNothing) {
  CTempSocketFolder folder;
  testing::internal::CaptureStderr();
  std::vector<std::string> before = InputNames();  // the system's ports only
  if (access("/dev/snd/seq", F_OK) != 0) {
    EXPECT_TRUE(before.empty()) << "no MIDI service, no system ports";
  }

  CSocketTestPeer simulator(folder.SocketPath("LUMO8 Simulator"));
  CSocketTestPeer other(folder.SocketPath("a"));
  CSocketTestPeer notMidi(folder.Path() + "/d.txt");
  std::ofstream(folder.Path() + "/c.sock") << "a file, not a socket";

  std::vector<std::string> expected = before;
  expected.push_back("LUMO8 Simulator");
  expected.push_back("a");
  EXPECT_EQ(InputNames(), expected);
  EXPECT_EQ(OutputNames(), expected);
  MidiDeviceCaps caps;
  EXPECT_EQ(MidiInGetDevCaps(MidiInGetNumDevs(), caps), kMidiBadDeviceId);
  EXPECT_EQ(MidiOutGetDevCaps(static_cast<uint32_t>(-1), caps), kMidiBadDeviceId);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// What made a running simulator "not found" by its name now and then: the names were read one
// list per number, so a port that came or went between the count and the names shifted ours
// out of the loop's reach.
TEST(MidiDeviceList, NamesComeFromTheListTheCountReadWhilePortsComeAndGo) {
  CTempSocketFolder folder;
  const uint32_t system = MidiInGetNumDevs();
  CSocketTestPeer leaving(folder.SocketPath("b leaving"));
  CSocketTestPeer simulator(folder.SocketPath("m simulator"));
  const uint32_t inCount = MidiInGetNumDevs();
  const uint32_t outCount = MidiOutGetNumDevs();
  ASSERT_EQ(inCount, system + 2);

  // Between the count and the names a port starts that sorts before ours (read one list per
  // number, ours then sat beyond the counted numbers), and later one ends (ours then moved to a
  // number already passed): the loop over the counted numbers still finds it.
  CSocketTestPeer early(folder.SocketPath("a newcomer"));
  std::vector<std::string> in, out;
  MidiDeviceCaps caps;
  for (uint32_t d = system; d < inCount; ++d) {
    ASSERT_EQ(MidiInGetDevCaps(d, caps), kMidiOk);
    in.push_back(caps.productName);
  }
  for (uint32_t d = system; d < outCount; ++d) {
    if (d == system + 1) std::filesystem::remove(folder.SocketPath("b leaving"));
    ASSERT_EQ(MidiOutGetDevCaps(d, caps), kMidiOk);
    out.push_back(caps.productName);
  }
  EXPECT_EQ(in, (std::vector<std::string>{"b leaving", "m simulator"}));
  EXPECT_EQ(out, in);
  EXPECT_EQ(MidiInGetDevCaps(inCount, caps), kMidiBadDeviceId);

  // The next count reads the folder again.
  ASSERT_EQ(MidiInGetNumDevs(), system + 2);
  ASSERT_EQ(MidiInGetDevCaps(system, caps), kMidiOk);
  EXPECT_EQ(caps.productName, "a newcomer");
}

TEST(MidiSocketFolder, ComesFromTheEnvironment) {
  setenv("LUMO_MIDI_SOCKET_DIR", "/tmp/explicit", 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/4321", 1);
  EXPECT_EQ(MidiSocketFolder(), "/tmp/explicit");
  unsetenv("LUMO_MIDI_SOCKET_DIR");
  EXPECT_EQ(MidiSocketFolder(), "/run/user/4321/lumodesk-midi");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(MidiSocketFolder(), "/tmp/lumodesk-midi-" + std::to_string(getuid()));
}

}  // namespace

namespace {

// The last socket port's identity while the folder is the one in force.
std::string LastPortIdentity(const CTempSocketFolder& folder, const std::string& name) {
  setenv("LUMO_MIDI_SOCKET_DIR", folder.Path().c_str(), 1);
  CSocketTestPeer peer(folder.SocketPath(name));
  const uint32_t count = MidiInGetNumDevs();
  EXPECT_GT(count, 0u);
  const std::string in = MidiPortIdentity(MidiPortKind::kInput, count - 1);
  EXPECT_EQ(MidiPortIdentity(MidiPortKind::kOutput, count - 1), in);
  return in;
}

}  // namespace

TEST(MidiPortIdentity, TellsSimulatorsOfOneNameInTwoFoldersApart) {
  CTempSocketFolder first;
  CTempSocketFolder second;
  const std::string a = LastPortIdentity(first, "LUMO8 Sim");
  const std::string b = LastPortIdentity(second, "LUMO8 Sim");
  EXPECT_NE(a, b);
  EXPECT_NE(a.find("LUMO8 Sim.sock"), std::string::npos) << a;
  EXPECT_EQ(LastPortIdentity(first, "LUMO8 Sim"), a);
  EXPECT_EQ(MidiPortIdentity(MidiPortKind::kInput, MidiInGetNumDevs()), "");
  unsetenv("LUMO_MIDI_SOCKET_DIR");
}
