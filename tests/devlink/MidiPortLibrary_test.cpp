/*
 * Exercises binding the fourteen exports of the port library and the port calls that go through
 * them. A fake module supplies the exports, which reach the test's CFakePorts through g_fakePorts,
 * where calls are logged. Binding is all or nothing: a failure calls the close entries bound so
 * far and frees the module, while unloading closes both ports first. The later tests use a rig
 * with the library already bound.
 */
#include "MidiPortLibrary.h"

#include <gtest/gtest.h>

#include "LinkTestRig.h"
#include "Lumo8Link.h"

namespace {

using namespace linktest;

class PortLibraryBinding : public ::testing::Test {
 protected:
  void SetUp() override { g_fakePorts[0] = &ports; }
  void TearDown() override {
    // Unloading calls the close entries, which still go through g_fakePorts, so the pointer is
    // cleared afterwards.
    link.UnloadPortLibrary();
    g_fakePorts[0] = nullptr;
  }
  CFakePorts ports;
  CLinkFrontEnd user;
  CLumo8Link link{user};
};

TEST_F(PortLibraryBinding, BindsAllFourteenExports) {
  ASSERT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>()), 1);
  const CMidiPortLibrary* bound = link.BoundPortLibrary();
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->in.portKind, 1);
  EXPECT_EQ(bound->out.portKind, 0);
  EXPECT_NE(bound->out.dump, nullptr);
}

struct MissingExportCase {
  const char* missing;
  std::vector<std::string> closesCalled;  // the close entries already bound when binding stopped
};

class MissingExport : public PortLibraryBinding, public ::testing::WithParamInterface<MissingExportCase> {};

TEST_P(MissingExport, LeavesNothingBoundAndFreesTheLibrary) {
  bool destroyed = false;
  // The module takes the names it should lack and a flag it sets on destruction; ownership passes
  // to the link even when binding fails.
  EXPECT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>(std::set<std::string>{GetParam().missing}, &destroyed)), 0);
  EXPECT_EQ(link.BoundPortLibrary(), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ports.calls, GetParam().closesCalled);
}

// The expected calls follow the binding order: inClose is bound before inStop, so a missing inStop
// still leads to one inClose, while the first two cases stop before any close entry.
INSTANTIATE_TEST_SUITE_P(
    Exports, MissingExport,
    ::testing::Values(MissingExportCase{"_ENTRYctrlGetSysCurInstrument", {}},
                      MissingExportCase{"_ENTRYcomGetLastResult", {}},
                      MissingExportCase{"_ENTRYinStop", {"inClose"}},
                      MissingExportCase{"_ENTRYoutClose", {"inClose"}},
                      MissingExportCase{"_ENTRYoutDump", {"inClose", "outClose"}}),
    [](const auto& info) { return std::string(info.param.missing).substr(6); });

TEST_F(PortLibraryBinding, SecondBindingIsRefusedAndTheFirstStays) {
  ASSERT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>()), 1);
  const CMidiPortLibrary* first = link.BoundPortLibrary();
  bool destroyed = false;
  EXPECT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>(std::set<std::string>{}, &destroyed)), 0);
  EXPECT_EQ(link.BoundPortLibrary(), first);
  EXPECT_TRUE(destroyed);
  // No close call was made, so refusing the second library left the ports of the first alone.
  EXPECT_TRUE(ports.calls.empty());
}

TEST_F(PortLibraryBinding, BindingEmptiesTheReceiveRing) {
  const Bytes stale = {0xF0, 0x01, 0xF7};
  // A complete message left in the ring could otherwise be read as the answer to the first
  // request.
  link.Ring().Feed(stale.data(), 3);
  ASSERT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>()), 1);
  uint8_t buffer[8];
  EXPECT_EQ(link.ReceiveMessage(buffer, 8), 0);
}

TEST_F(PortLibraryBinding, UnloadingClosesBothPortsThenFreesTheLibrary) {
  bool destroyed = false;
  ASSERT_EQ(link.BindPortLibrary(std::make_unique<CFakeModule>(std::set<std::string>{}, &destroyed)), 1);
  link.UnloadPortLibrary();
  EXPECT_EQ(link.BoundPortLibrary(), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"inClose", "outClose"}));
}

TEST_F(PortLibraryBinding, LibraryIsLoadedOnlyByAbsolutePath) {
  // A bare file name is refused, since the system loader would look it up in its search path.
  EXPECT_EQ(link.LoadPortLibraryFrom("libPortLink.so"), 0);
  EXPECT_EQ(link.LoadPortLibraryFrom("/nonexistent/folder/libPortLink.so"), 0);
  EXPECT_EQ(link.BoundPortLibrary(), nullptr);
  const std::string path = PortLibraryPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(0, path.rfind('/')), std::string(LUMO_BIN_DIR));
}

TEST_F(PortLibraryBinding, EveryPortOperationIsHarmlessWhileNothingIsBound) {
  const uint8_t message[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  EXPECT_EQ(link.OpenMidiIn(0), 0);
  EXPECT_EQ(link.OpenMidiOut(0), 0);
  EXPECT_EQ(link.CloseMidiIn(), 0);
  EXPECT_EQ(link.CloseMidiOut(), 0);
  EXPECT_EQ(link.IsMidiInDevice(0), 0);
  EXPECT_EQ(link.IsMidiOutDevice(0), 0);
  EXPECT_EQ(link.SendSysEx(message, 6, 0), 0);
  // A successful open returns 0 too, so the empty call log is what shows that nothing was reached.
  EXPECT_TRUE(ports.calls.empty());
}

TEST(PortOperations, OpenStartsInputOnlyWhenTheLibraryOpenedThePort) {
  CLinkRig rig;
  rig.ports.busyDevices = {3};
  // Opening the busy port gives the nonzero result 5, and inStart follows just the open that
  // succeeded.
  EXPECT_EQ(rig.link.OpenMidiIn(3), 5);
  EXPECT_EQ(rig.link.OpenMidiIn(2), 0);
  EXPECT_EQ(rig.ports.calls, (std::vector<std::string>{"inOpen 3", "inOpen 2", "inStart"}));
  EXPECT_EQ(rig.link.IsMidiInDevice(2), 1);
  EXPECT_EQ(rig.link.IsMidiInDevice(3), 0);
  EXPECT_EQ(rig.link.CloseMidiIn(), 0);
  EXPECT_EQ(rig.link.OpenMidiOut(3), 5);
  EXPECT_EQ(rig.link.OpenMidiOut(1), 0);
  EXPECT_EQ(rig.link.IsMidiOutDevice(1), 1);
  EXPECT_EQ(rig.link.IsMidiOutDevice(-1), 0);
}

TEST(PortOperations, SendGoesOutOnlyToTheChosenDevice) {
  CLinkRig rig;
  const uint8_t message[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  // These calls return 0 whether or not anything is sent, so rig.ports.sent decides; the rig's
  // chosen output is device 0.
  EXPECT_EQ(rig.link.SendSysEx(message, 6, -1), 0);
  EXPECT_EQ(rig.link.SendSysEx(message, 6, 1), 0);
  EXPECT_TRUE(rig.ports.sent.empty());
  EXPECT_EQ(rig.link.SendSysEx(message, 6, 0), 0);
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{Bytes(message, message + 6)}));
}

TEST(PortOperations, CallbackGivenToTheLibraryFeedsTheRing) {
  CLinkRig rig;
  rig.link.OpenMidiIn(0);
  ASSERT_NE(rig.ports.callback, nullptr);
  const uint8_t reply[] = {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7};
  // The test plays the library's part here and hands over the nine bytes that ReceiveMessage then
  // returns.
  rig.ports.callback(reply, 9);
  uint8_t buffer[16];
  EXPECT_EQ(rig.link.ReceiveMessage(buffer, 16), 9);
}

}  // namespace
