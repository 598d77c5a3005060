/*
 * Sends an identity request through the library to a simulator in its own process and checks the
 * reply that comes back through the input callback, covering both directions in one exchange.
 */
#include <gtest/gtest.h>

#include "../platform_midi/SocketTestPeer.h"
#include "PortLinkLibrary.h"
#include "ReceivedCalls.h"
#include "SimulatorProcess.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PortLinkWithSimulator, TheSimulatedDeviceAnswersTheIdentityRequestThroughTheLibrary) {
  CTempSocketFolder sockets;
  setenv("LUMODESK_SETTINGS", (sockets.Path() + "/lumodesk.ini").c_str(), 1);
  CSimulatorProcess simulator({"--name", "LUMO8 Simulator"});
  // The printed line confirms the simulator's socket is up before the library loads and looks for
  // devices.
  ASSERT_EQ(simulator.FirstLine(), "listening " + sockets.SocketPath("LUMO8 Simulator"));

  CPortLinkLibrary library;
  ASSERT_TRUE(library.Load()) << library.error;
  ASSERT_EQ(library.inOpen(&CReceivedCalls::Callback, 0), 1);
  // Input runs before the request goes out, so the reply cannot arrive unheard.
  ASSERT_EQ(library.inStart(), 1);
  ASSERT_EQ(library.outOpen(0), 1);
  const Bytes request = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  ASSERT_EQ(library.outDump(request.data(), static_cast<int32_t>(request.size())), 1);

  // Ten fixed bytes, four version bytes and F7 make 15. The version bytes are left unchecked
  // below.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(15, 3000));
  std::vector<Bytes> calls = CReceivedCalls::Instance().Calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 15u);
  // F0 7E 7F 06 02 43 00 41 02 55, four version bytes, F7.
  EXPECT_EQ(Bytes(calls[0].begin(), calls[0].begin() + 10),
            (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55}));
  EXPECT_EQ(calls[0].back(), 0xF7);

  EXPECT_EQ(library.inStop(), 1);
  EXPECT_EQ(library.inClose(), 1);
  EXPECT_EQ(library.outClose(), 1);
  // Unloaded while the simulator still runs, so the library lets go of the device first.
  library.Unload();
  EXPECT_EQ(simulator.Stop(), 0);
}

}  // namespace
