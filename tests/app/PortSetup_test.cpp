/*
 * Checks how a stored choice of MIDI ports is turned into list positions, edited in the port
 * dialog and carried through an application run. The port name is what identifies a choice:
 * positions are looked up again by name against the current list, and -1 stands for no listed
 * port. The dialog tests run from the constructor through selection, Refresh or Detect to Ok and
 * Results, over port lists that a test can change midway. The application tests use a real
 * settings file in a temporary folder, and one shared log records the order of the library and
 * device calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AppDoubles.h"
#include "Lumo8App.h"
#include "PortSetupDlg.h"
#include "TempFolder.h"

namespace {

TEST(ResolvePortNames, TakesTheFirstExactMatchAndMinusOneForNone) {
  CFakePortList ports;
  ports.ins = {"lumo8", std::nullopt, "LUMO8", "LUMO8"};
  ports.outs = {"Other"};
  CPortSelection selection{"LUMO8", 7, "LUMO8", 7};
  ResolvePortNames(selection, ports);
  // The match is exact and the first one wins: "lumo8" at 0 differs in case, and the port without
  // a name at 1 still takes up a position, so the answer is 2, not 1 or 3.
  EXPECT_EQ(selection.inIndex, 2);
  // The old index 7 must not survive a failed lookup, or a later open would use a position that
  // has nothing to do with the name.
  EXPECT_EQ(selection.outIndex, -1);
  CPortSelection none;
  ResolvePortNames(none, ports);
  // With no name chosen, the nameless entry at 1 must not pass for a match.
  EXPECT_EQ(none.inIndex, -1);
}

TEST(CPortSetupDlg, OpensOnTheCurrentChoiceAndOkReturnsIt) {
  CFakePortList ports;
  ports.ins = {"A", std::nullopt, "LUMO8"};
  ports.outs = {"LUMO8", "B"};
  CPortSetupDlg dialog({"LUMO8", 2, "B", 1}, ports);
  EXPECT_EQ(dialog.InLines(), (std::vector<std::string>{"A", "", "LUMO8"}));
  EXPECT_EQ(dialog.InSelection(), 2);
  EXPECT_EQ(dialog.OutSelection(), 1);
  dialog.Ok();
  EXPECT_EQ(dialog.Results().inName, "LUMO8");
  EXPECT_EQ(dialog.Results().inIndex, 2);
  EXPECT_EQ(dialog.Results().outName, "B");
  EXPECT_EQ(dialog.Results().outIndex, 1);
}

TEST(CPortSetupDlg, NoOutLineGivesMinusOneAndAnEmptyName) {
  CFakePortList ports;
  ports.ins = {"LUMO8"};
  CPortSetupDlg dialog({}, ports);
  EXPECT_EQ(dialog.InSelection(), -1);
  dialog.SelectIn(0);
  // Selecting a line in an empty list has to leave the selection at -1, so that Ok yields no index
  // and no name for OUT.
  dialog.SelectOut(0);  // there is no OUT port
  dialog.Ok();
  EXPECT_EQ(dialog.Results().inName, "LUMO8");
  EXPECT_EQ(dialog.Results().outIndex, -1);
  EXPECT_EQ(dialog.Results().outName, "");
}

// No port listed (the interface unplugged, no MIDI service): OK must not forget the stored names.
TEST(CPortSetupDlg, OkWithNothingListedOrSelectedKeepsTheStoredPorts) {
  CFakePortList none;
  CPortSetupDlg empty({"LUMO8", -1, "LUMO8 OUT", -1}, none);
  EXPECT_TRUE(empty.NoPorts());
  empty.Ok();
  EXPECT_EQ(empty.Results().inName, "LUMO8");
  EXPECT_EQ(empty.Results().outName, "LUMO8 OUT");

  CFakePortList others;
  others.ins = {"Other"};
  others.outs = {"Other"};
  // Ports are listed here, but none has a stored name. The user picks only an IN port, so Ok must
  // replace that side and keep the stored name of the other, with index -1.
  CPortSetupDlg gone({"LUMO8", -1, "LUMO8 OUT", -1}, others);
  EXPECT_FALSE(gone.NoPorts());
  gone.SelectIn(0);
  gone.Ok();
  EXPECT_EQ(gone.Results().inName, "Other");
  EXPECT_EQ(gone.Results().inIndex, 0);
  EXPECT_EQ(gone.Results().outName, "LUMO8 OUT");
  EXPECT_EQ(gone.Results().outIndex, -1);
}

TEST(CPortSetupDlg, RefreshFollowsTheSelectedPortsByNameAndFindsTheStoredOnesWhenTheyCome) {
  CFakePortList ports;
  CAppState state;
  Log log;
  CFakeDevice device(state, log);
  CScriptedFrontEnd frontEnd(log);
  ports.ins = {"A", "B"};
  CPortSetupDlg dialog({"", -1, "LUMO8", -1}, ports, device, frontEnd);
  dialog.SelectIn(1);
  ports.ins = {"New", "A", "B"};
  ports.outs = {"New", "LUMO8"};
  dialog.Refresh();
  EXPECT_EQ(dialog.InLines(), (std::vector<std::string>{"New", "A", "B"}));
  EXPECT_EQ(dialog.InSelection(), 2);
  // No OUT port was listed when the dialog opened, so the stored name "LUMO8" had no line. The
  // refresh must still know it and select it at 1.
  EXPECT_EQ(dialog.OutSelection(), 1);
  // Refreshing only reads the port lists: it neither calls the device nor shows a message.
  EXPECT_TRUE(log.empty());
}

TEST(CPortSetupDlg, DetectSelectsThePairThatAnsweredOrSaysNoneDid) {
  CFakePortList ports;
  ports.ins = {"A", "LUMO8"};
  ports.outs = {"LUMO8", "A"};
  CAppState state;
  Log log;
  CFakeDevice device(state, log);
  CScriptedFrontEnd frontEnd(log);
  CPortSetupDlg dialog({"A", 0, "A", 1}, ports, device, frontEnd);
  EXPECT_TRUE(dialog.CanDetect());
  // The fake device has no detected pair yet, so Detect returns false, shows the message and
  // leaves both selections as they were.
  EXPECT_FALSE(dialog.Detect());
  EXPECT_EQ(dialog.InSelection(), 0);
  EXPECT_EQ(dialog.OutSelection(), 1);
  // The pair is IN index 1 and OUT index 0, the reverse of the opening selection, so mixing up the
  // two sides would show.
  device.detected = CDetectedPorts{1, 0};
  EXPECT_TRUE(dialog.Detect());
  EXPECT_EQ(dialog.InSelection(), 1);
  EXPECT_EQ(dialog.OutSelection(), 0);
  EXPECT_EQ(log, (Log{"detect on 2 in, 2 out finds none", "message:No LUMO8 answered on any MIDI port.",
                      "detect on 2 in, 2 out"}));
  // A dialog built without a device and a front end has nothing to detect with.
  EXPECT_FALSE(CPortSetupDlg({}, ports).CanDetect());
}

TEST(CheckPortPresence, SaysForEachSideWhetherItsChosenPortIsListedByName) {
  CFakePortList ports;
  ports.ins = {"USB MIDI", "LUMO8"};
  ports.outs = {"USB MIDI"};
  // The last row has nothing chosen on either side. That must not count as all present, even
  // though no chosen port is absent.
  const struct {
    CPortSelection chosen;
    bool inChosen, inPresent, outChosen, outPresent, all;
  } cases[] = {
      {{"LUMO8", 1, "USB MIDI", 0}, true, true, true, true, true},
      {{"LUMO8", 1, "LUMO8", -1}, true, true, true, false, false},
      // A stale index does not count: only the name does.
      {{"Gone", 1, "USB MIDI", 0}, true, false, true, true, false},
      {{}, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const CPortPresence p = CheckPortPresence(c.chosen, ports);
    EXPECT_EQ(p.inChosen, c.inChosen) << c.chosen.inName;
    EXPECT_EQ(p.inPresent, c.inPresent) << c.chosen.inName;
    EXPECT_EQ(p.outChosen, c.outChosen) << c.chosen.outName;
    EXPECT_EQ(p.outPresent, c.outPresent) << c.chosen.outName;
    EXPECT_EQ(p.AllPresent(), c.all) << c.chosen.inName;
  }
}

// Stands in for the port library and logs each call. The loads value is what LoadPortLibrary
// returns, so 0 makes StartUp fail.
class FakeLibrary : public IPortLibrary {
 public:
  explicit FakeLibrary(Log& log, int loads) : log_(log), loads_(loads) {}
  int LoadPortLibrary() override {
    log_.push_back(loads_ ? "load" : "load fails");
    return loads_;
  }
  void UnloadPortLibrary() override { log_.push_back("unload"); }

 private:
  Log& log_;
  int loads_;
};

class Lumo8AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per run: two test runs at once must not share a settings file.
    ASSERT_TRUE(folder.Made());
    path = folder / "lumodesk.ini";
  }

  CTempFolder folder{"lumo-app"};
  std::string path;
  Log log;
  CAppState state;
  CFakePortList ports;
};

TEST_F(Lumo8AppTest, StartUpResolvesTheStoredNamesAndShutDownWritesThemBack) {
  {
    // Written through a separate object in its own scope, so that the application under test can
    // get the names only from the file.
    CSettingsFile settings(path);
    settings.Set("MidiDevice", "MidiInDevice", "LUMO8");
    settings.Set("MidiDevice", "MidiOutDevice", "Gone");
    ASSERT_EQ(settings.Save(), 1);
  }
  ports.ins = {"X", "LUMO8"};
  ports.outs = {"LUMO8"};
  CSettingsFile settings(path);
  FakeLibrary library(log, 1);
  CLumo8App app(state, library, settings);
  CFakeDevice device(state, log);
  ASSERT_TRUE(app.StartUp(ports));
  EXPECT_EQ(state.PortSelection.inIndex, 1);
  // A stored port that isn't listed now keeps its name and gets index -1, so it can be found again
  // in a later run.
  EXPECT_EQ(state.PortSelection.outName, "Gone");
  EXPECT_EQ(state.PortSelection.outIndex, -1);
  state.PortSelection.outName = "LUMO8";
  EXPECT_EQ(app.ShutDown(device), 1);
  // The device has to leave bulk mode while the port library is still loaded, so the unload comes
  // last.
  EXPECT_EQ(log, (Log{"load", "exit bulk mode", "unload"}));

  CSettingsFile reread(path);
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.GetString("MidiDevice", "MidiInDevice"), "LUMO8");
  EXPECT_EQ(reread.GetString("MidiDevice", "MidiOutDevice"), "LUMO8");
}

TEST_F(Lumo8AppTest, NoSettingsMeansNoPorts) {
  CSettingsFile settings(path);
  FakeLibrary library(log, 1);
  CLumo8App app(state, library, settings);
  // The one port has an empty name, equal to the empty stored name. No port chosen must still give
  // -1, not index 0.
  ports.ins = {""};
  ASSERT_TRUE(app.StartUp(ports));
  EXPECT_EQ(state.PortSelection.inName, "");
  EXPECT_EQ(state.PortSelection.inIndex, -1);
  EXPECT_EQ(state.PortSelection.outIndex, -1);
}

TEST_F(Lumo8AppTest, AStartUpThatEndedEarlyLeavesTheStoredNamesAlone) {
  {
    CSettingsFile settings(path);
    settings.Set("MidiDevice", "MidiInDevice", "KEEP");
    ASSERT_EQ(settings.Save(), 1);
  }
  CSettingsFile settings(path);
  FakeLibrary library(log, 0);
  CLumo8App app(state, library, settings);
  CFakeDevice device(state, log);
  EXPECT_FALSE(app.StartUp(ports));
  // The failed start never took the stored names over into the state, so writing the state back
  // here would replace "KEEP" with an empty name.
  app.ShutDown(device);
  CSettingsFile reread(path);
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.GetString("MidiDevice", "MidiInDevice"), "KEEP");
}

}  // namespace
