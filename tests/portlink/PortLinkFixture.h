#pragma once
// One test's world: a private socket folder with device peers in it, a settings file of its own,
// and the library loaded after both are in place (it reads them when it loads).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../platform_midi/SocketTestPeer.h"
#include "PortLinkLibrary.h"
#include "ReceivedCalls.h"

class PortLinkFixture : public ::testing::Test {
 protected:
  // The previous test's library is unloaded by now, so nothing more arrives from it.
  void SetUp() override { CReceivedCalls::Instance().Clear(); }

  // Peers are made in name order, so peer i is device i (there are no system ports here).
  void LoadWithPeers(const std::vector<std::string>& names, const std::string& settingsText = "") {
    settingsPath_ = sockets_.Path() + "/lumodesk.ini";
    if (!settingsText.empty()) {
      FILE* file = std::fopen(settingsPath_.c_str(), "w");
      std::fputs(settingsText.c_str(), file);
      std::fclose(file);
    }
    setenv("LUMODESK_SETTINGS", settingsPath_.c_str(), 1);
    for (const std::string& name : names) {
      peers_.push_back(std::make_unique<CSocketTestPeer>(sockets_.SocketPath(name)));
      ASSERT_TRUE(peers_.back()->Listening());
    }
    ASSERT_TRUE(library_.Load()) << library_.error;
  }

  CSocketTestPeer& Peer(size_t index) { return *peers_.at(index); }

  // F0, length - 2 data bytes counting up, F7.
  static std::vector<uint8_t> SysEx(size_t length) {
    std::vector<uint8_t> message(length);
    message.front() = 0xF0;
    for (size_t i = 1; i + 1 < length; ++i) message[i] = static_cast<uint8_t>(i % 0x80);
    message.back() = 0xF7;
    return message;
  }

  CTempSocketFolder sockets_;
  std::string settingsPath_;
  std::vector<std::unique_ptr<CSocketTestPeer>> peers_;
  CPortLinkLibrary library_;  // declared last: unloaded before the peers go
};
