#include "ReadBackSong.h"

#include <array>

#include "BulkExchanges.h"
#include "DataBlock.h"
#include "DeviceConnection.h"
#include "DeviceLinkPorts.h"
#include "LinkMessages.h"
#include "SaveBulkFile.h"

int ReadBackSong(IFrontEnd& owner, int song, std::vector<CBlockBytes>& blocks) {
  blocks.clear();
  if (!ConnectDevice(owner)) return 0;
  owner.SetCursor(CursorKind::Wait);
  std::array<uint8_t, 208> buffer{};
  int32_t messages = 0;
  const DumpResult dump = RunSongDump(DeviceLinkPorts().outDevice, song, buffer.data(), [&](int32_t length) {
    if (++messages > kMostDumpRecords) return false;
    const bool ofThisSong = length >= static_cast<int32_t>(kDataBlockSize) && buffer[0] == 0xF0 &&
                            buffer[1] == 0x43 && buffer[2] == 0x00 && buffer[3] == 0x5F && buffer[6] == kAddressSong &&
                            buffer[7] == song;
    if (ofThisSong) blocks.emplace_back(buffer.begin(), buffer.begin() + kDataBlockSize);
    return true;
  });
  owner.SetCursor(CursorKind::Arrow);
  const int left = LeaveBulkMode(owner);
  // An empty song answers with silence; that is a complete, empty read-back.
  if (dump == DumpResult::Stopped) {
    owner.ShowMessage(kMessageBulkNotReceived);
    return 0;
  }
  return left;
}

std::string DescribeReadBack(const std::vector<CBlockBytes>& sent, const std::vector<CBlockBytes>& received) {
  const int first = FirstDifferentBlock(sent, received);
  if (first < 0) return "verified";
  if (static_cast<size_t>(first) < sent.size() && static_cast<size_t>(first) < received.size()) {
    return "block " + std::to_string(first + 1) + " differs";
  }
  return "the device holds " + std::to_string(received.size()) + " blocks, " + std::to_string(sent.size()) +
         " were sent";
}
