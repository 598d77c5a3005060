// The cable: bytes move at the wire rate both ways through a finite receive buffer.

#include <gtest/gtest.h>

#include <algorithm>

#include "DeviceCable.h"

namespace {

const Bytes kIdentityRequest = Msg({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
const Bytes kBulkOn = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});

std::vector<Bytes> Blocks(int count) {
  std::vector<Bytes> blocks;
  for (int i = 0; i < count; ++i) blocks.push_back(SongBlock(i % 20, i % 16, static_cast<std::uint8_t>(i)));
  return blocks;
}

}  // namespace

TEST(Lumo8Wire, AReplyTakesThreeHundredTwentyMicrosecondsAByteEachWay) {
  sim::CLumo8Device device;
  device.ReceiveAtUs(kIdentityRequest, 1000);
  // 6 bytes in (1920 us), then 15 bytes out (4800 us).
  EXPECT_TRUE(device.AdvanceToUs(1000 + 1920).empty());
  EXPECT_EQ(device.AdvanceToUs(1000 + 1920 + 320).size(), 1u);
  EXPECT_EQ(device.AdvanceToUs(1000 + 6720 - 1).size(), 13u);
  EXPECT_EQ(device.AdvanceToUs(1000 + 6720).size(), 1u);
  EXPECT_EQ(device.Stats().bytesOut, 15u);
}

TEST(Lumo8Wire, BaudChangesTheByteTime) {
  sim::CLumo8Options options;
  options.baud = 62500;
  sim::CLumo8Device device(options);
  device.Receive(kIdentityRequest, 0);
  EXPECT_EQ(device.AdvanceToUs(21 * 160 - 1).size(), 14u);
  EXPECT_EQ(device.AdvanceToUs(21 * 160).size(), 1u);
}

TEST(Lumo8Wire, BlocksPacedSixtyMillisecondsApartAreAllStored) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  std::size_t fullest = 0;
  for (const Bytes& block : Blocks(300)) {
    cable.Send(block);
    fullest = std::max(fullest, cable.device.ReceiveBufferFill());
    cable.Wait(60);
  }
  cable.Wait(400);
  EXPECT_EQ(cable.device.Stats().overruns, 0u);
  EXPECT_EQ(cable.device.Stats().blocksIn, 300u);
  EXPECT_EQ(cable.device.Memory().UsedBlocks(), 300);
  EXPECT_LE(fullest, 158u);
}

TEST(Lumo8Wire, BlocksSentBackToBackOverrunTheReceiveBuffer) {
  CDeviceCable cable;
  cable.EnterBulkMode();
  for (const Bytes& block : Blocks(300)) cable.Send(block);
  EXPECT_EQ(cable.device.ReceiveBufferFill(), sim::CLumo8Options::kDefaultReceiveBufferBytes);
  cable.Wait(300 * 60);

  const auto& stats = cable.device.Stats();
  EXPECT_EQ(stats.overruns, 300u * 158u - sim::CLumo8Options::kDefaultReceiveBufferBytes);
  EXPECT_EQ(stats.blocksIn, 207u);  // 32768 bytes: 207 blocks and the head of the 208th
  EXPECT_EQ(cable.device.Memory().UsedBlocks(), 207);

  // The next block ends the one that was cut off, and is stored.
  cable.Send(SongBlock(0, 0, 0x7E));
  cable.Wait(100);
  EXPECT_EQ(stats.unexpectedMessages, 1u);
  EXPECT_EQ(cable.device.Memory().UsedBlocks(), 208);
}

TEST(Lumo8Wire, RecordsOf208BytesSixtyMillisecondsApartFitForAFullMemory) {
  // A bulk file is sent as whole 208-byte records, which the wire drains 6.56 ms slower than
  // they come; the buffer has to hold that backlog for the largest file there can be.
  CDeviceCable cable;
  cable.EnterBulkMode();
  std::size_t fullest = 0;
  for (Bytes record : Blocks(1003)) {
    record.resize(208, 0);
    cable.Send(record);
    fullest = std::max(fullest, cable.device.ReceiveBufferFill());
    cable.Wait(60);
  }
  cable.Wait(10000);
  EXPECT_EQ(cable.device.Stats().overruns, 0u);
  EXPECT_EQ(cable.device.Stats().blocksIn, 1003u);
  EXPECT_GT(fullest, 20000u);
}

TEST(Lumo8Wire, ActiveSensingEveryThreeHundredMillisecondsAlsoInsideAReply) {
  sim::CLumo8Options options;
  options.activeSensing = true;
  CDeviceCable cable(options);
  EXPECT_EQ(cable.Wait(1000), Msg({0xFE, 0xFE, 0xFE}));

  cable.Send(kBulkOn);
  cable.Wait(150);
  cable.Send(Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7}));  // 331 bytes over the 1200 ms tick
  const Bytes out = cable.Wait(200);
  ASSERT_EQ(out.size(), 332u);
  EXPECT_EQ(out[0], 0xF0);
  EXPECT_EQ(out.back(), 0xF7);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0xFE), 1);
  EXPECT_EQ(CDeviceCable::SysExMessages(out)[0].size(), 331u);
}
