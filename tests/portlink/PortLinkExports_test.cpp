/*
 * Checks the library's exported symbol names and the calls that store device numbers, read the
 * default instrument and describe errors. The symbol test inspects the library file with nm and
 * needs no peers; the others load the library with peers whose position in the list is their
 * device number. Settings text is handed over at load, because the library picks its starting
 * device then.
 */
#include <cstdio>
#include <set>
#include <sstream>

#include "PortLinkFixture.h"

namespace {

using PortLinkExports = PortLinkFixture;

constexpr int32_t kInput = 1;
constexpr int32_t kOutput = 0;

TEST(PortLinkLibraryFile, ExportsExactlyTheFourteenEntryPoints) {
  // The path macro is a string literal, so the compiler joins it to the command.
  std::string command = "nm -D --defined-only " PORTLINK_LIBRARY_PATH;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A defined symbol prints as address, type letter and name, separated by spaces.
    fields >> address >> type >> name;
    if (name.empty()) name = type;  // undefined-address lines have two fields
    exported.insert(name);
  }
  // pclose returns the command's exit status, so a failing nm does not pass for a library without
  // symbols.
  ASSERT_EQ(pclose(pipe), 0);
  std::set<std::string> expected = {
      "_ENTRYctrlGetSysCurInstrument", "_ENTRYctrlSelectDevice", "_ENTRYcomSetDeviceID", "_ENTRYcomGetDeviceID",
      "_ENTRYcomGetErrorText", "_ENTRYcomGetLastResult", "_ENTRYinOpen", "_ENTRYinClose", "_ENTRYinStart",
      "_ENTRYinStop", "_ENTRYoutOpen", "_ENTRYoutClose", "_ENTRYoutWrite", "_ENTRYoutDump"};
  // Comparing sets catches an extra export as well as a missing one.
  EXPECT_EQ(exported, expected);
}

TEST_F(PortLinkExports, SetDeviceIdStoresOnlyDevicesThatExistAndAlwaysReturnsThePreviousNumber) {
  LoadWithPeers({"A", "B"});
  struct Case {
    int32_t kind, device, returned, after;
  } cases[] = {
      {kOutput, 5, 0, 0},   // no such device
      {kOutput, 2, 0, 0},   // one past the last
      {kOutput, -1, 0, 0},  // negative numbers compare as large
      {kOutput, 1, 0, 1},
      {2, 0, 1, 0},         // any kind but 1 is the output port
      {kInput, 1, 0, 1},
      {kInput, -7, 1, 1},
  };
  // The rows build on each other, so their order matters. The fourth stores 1 on the output port;
  // the fifth, with kind 2, reaches the same port, returns that 1 and stores 0. The input port
  // keeps its own number, so its first row returns 0.
  for (const Case& c : cases) {
    EXPECT_EQ(library_.comSetDeviceID(c.kind, c.device), c.returned) << c.kind << " " << c.device;
    EXPECT_EQ(library_.comGetDeviceID(c.kind), c.after) << c.kind << " " << c.device;
  }
  EXPECT_EQ(library_.comGetLastResult(kOutput), 0);
  EXPECT_EQ(library_.comGetLastResult(kInput), 0);
}

TEST_F(PortLinkExports, BothPortsStartOnDeviceZeroWithoutADefaultInstrument) {
  LoadWithPeers({"A", "B", "C"});
  EXPECT_EQ(library_.comGetDeviceID(kInput), 0);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 0);
  // Filled beforehand to show that a call returning 0 leaves the buffer alone.
  char text[64] = "unchanged";
  EXPECT_EQ(library_.ctrlGetSysCurInstrument(text, sizeof text), 0);
  EXPECT_STREQ(text, "unchanged");
}

TEST_F(PortLinkExports, BothPortsStartOnTheDeviceNamedByTheDefaultInstrument) {
  LoadWithPeers({"A", "B", "C"}, "[MIDIMap]\nCurrentInstrument=B\n");
  // B is the second peer, so both ports start on device 1.
  EXPECT_EQ(library_.comGetDeviceID(kInput), 1);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 1);
  char text[64] = "";
  EXPECT_EQ(library_.ctrlGetSysCurInstrument(text, sizeof text), 1);
  EXPECT_STREQ(text, "B");
  // Two bytes hold the one letter and its terminator. The x shows that the call really wrote.
  char small[2] = "x";
  EXPECT_EQ(library_.ctrlGetSysCurInstrument(small, sizeof small), 1);
  EXPECT_STREQ(small, "B") << "cut to the buffer and terminated";
}

TEST_F(PortLinkExports, ADefaultInstrumentThatNamesNoDeviceLeavesDeviceZero) {
  // Names compare exactly, case included.
  LoadWithPeers({"A", "B"}, "[MIDIMap]\nCurrentInstrument=b\n");
  EXPECT_EQ(library_.comGetDeviceID(kInput), 0);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 0);
}

TEST_F(PortLinkExports, ErrorTextDescribesTheLastResultOfThatPort) {
  LoadWithPeers({"A"});
  ASSERT_EQ(library_.outOpen(3), 0);
  char text[256] = "";
  EXPECT_EQ(library_.comGetErrorText(kOutput, text, sizeof text), 0);
  EXPECT_STREQ(text, "There is no MIDI device with this number.");
  // The failed open belonged to the output port; the input port has its own result, still 0, and
  // so gives the success text.
  EXPECT_EQ(library_.comGetErrorText(kInput, text, sizeof text), 0);
  EXPECT_STREQ(text, "The operation completed successfully.");
  EXPECT_NE(library_.comGetErrorText(kInput, nullptr, 256), 0);
}

}  // namespace
