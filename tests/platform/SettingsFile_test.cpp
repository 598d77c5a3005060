#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(SettingsFile, RoundTripsEntriesThroughTheFileAndCreatesItsFolder) {
  char pattern[] = "/tmp/lumo-settings-XXXXXX";
  std::string folder = mkdtemp(pattern);
  std::string path = folder + "/sub/lumodesk.ini";

  CSettingsFile first(path);
  ASSERT_EQ(first.Load(), 1) << "a missing file is an empty one";
  EXPECT_EQ(first.GetString("MidiDevice", "MidiInDevice", "none"), "none");
  first.Set("MidiDevice", "MidiInDevice", "USB MIDI Interface  1");
  first.Set("MidiDevice", "MidiOutDevice", "LUMO8 Simulator");
  ASSERT_EQ(first.Save(), 1);

  CSettingsFile second(path);
  ASSERT_EQ(second.Load(), 1);
  EXPECT_EQ(second.GetString("MidiDevice", "MidiInDevice"), "USB MIDI Interface  1");
  EXPECT_EQ(second.GetString("MidiDevice", "MidiOutDevice"), "LUMO8 Simulator");
  EXPECT_FALSE(second.Get("MIDIMap", "CurrentInstrument").has_value());
  std::filesystem::remove_all(folder);
}

TEST(SettingsFile, PathComesFromTheEnvironment) {
  setenv("LUMODESK_SETTINGS", "/tmp/explicit.ini", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/explicit.ini");
  unsetenv("LUMODESK_SETTINGS");
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/config/lumodesk/lumodesk.ini");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/owner", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/owner/.config/lumodesk/lumodesk.ini");
}

}  // namespace
