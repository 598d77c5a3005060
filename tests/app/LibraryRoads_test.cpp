// The roads the library adds to the commands: a library item sent through the Song or Pattern
// Send dialog, and the saved backup handed on to the library.

#include <gtest/gtest.h>

#include "AppDoubles.h"
#include "BulkItemSendDlg.h"
#include "MainCommands.h"

namespace {

// The commands object is built from the four objects above it, so it has to stay declared last.
class LibraryRoadsTest : public ::testing::Test {
 protected:
  CAppState state;
  Log log;
  CScriptedFrontEnd frontEnd{log};
  CFakeDevice device{state, log};
  CFakePortList ports;
  CMainCommands commands{state, device, frontEnd, ports};
};

// The path is handed in, so no file entry appears. Both device lists are requested for either
// kind, since songs and patterns share one memory and the size check needs both.
TEST_F(LibraryRoadsTest, AnItemFileGoesThroughItsSendDialogWithBothDeviceListsAndNoChooser) {
  commands.OnSendBulkItemFile("/tmp/item.BLK", EItemKind::Song);
  EXPECT_EQ(log, (Log{"connect", "check /tmp/item.BLK", "read lists /tmp/item.BLK", "song list", "pattern list",
                      "dialog:song send", "disconnect"}));
  log.clear();
  commands.OnSendBulkItemFile("/tmp/item.BLK", EItemKind::Style);
  EXPECT_EQ(log, (Log{"connect", "check /tmp/item.BLK", "read lists /tmp/item.BLK", "song list", "pattern list",
                      "dialog:pattern send", "disconnect"}));
}

// The connection already stands when the check fails, so the road still has to disconnect.
TEST_F(LibraryRoadsTest, AnItemFileThatFailsItsCheckStillLeavesBulkMode) {
  device.check = 0;
  commands.OnSendBulkItemFile("/tmp/item.BLK", EItemKind::Song);
  EXPECT_EQ(log, (Log{"connect", "check /tmp/item.BLK fails", "disconnect"}));
}

// Three saves run: one whole, one that fails, and one whose disconnect is not confirmed. Only the
// first may call the callback.
TEST_F(LibraryRoadsTest, OnlyAWholeSavedBackupIsHandedToTheLibrary) {
  std::vector<std::string> saved;
  commands.onBulkFileSaved = [&](const std::string& path) { saved.push_back(path); };
  frontEnd.files[FilePurpose::BulkFileToSave] = "/x/A.BLK";
  commands.OnSaveLumoData();
  EXPECT_EQ(saved, std::vector<std::string>{"/x/A.BLK"});
  device.save = 0;
  commands.OnSaveLumoData();
  // Saving works again here, so the third run can fail only at leaving bulk mode.
  device.save = 1;
  device.leave = 0;
  commands.OnSaveLumoData();
  EXPECT_EQ(saved, std::vector<std::string>{"/x/A.BLK"});
}

}  // namespace
