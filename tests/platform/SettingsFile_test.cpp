/*
 * Checks that settings survive a trip through the file, that rewriting changes nothing but the
 * keys that were set, and where the default path comes from. A settings object works on its own
 * copy: Load reads the file, Set changes entries, and Save writes them back. The tests therefore
 * read the result through a second object or compare the file byte for byte.
 */
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"

namespace {

TEST(SettingsFile, RoundTripsEntriesThroughTheFileAndCreatesItsFolder) {
  const CTempFolder folder("lumo-settings");
  // The folder sub is not made here, so Save has to create it.
  std::string path = folder / "sub/lumodesk.ini";

  CSettingsFile first(path);
  ASSERT_EQ(first.Load(), 1) << "a missing file is an empty one";
  EXPECT_EQ(first.GetString("MidiDevice", "MidiInDevice", "none"), "none");
  // The two spaces before the 1 are deliberate: they must come back as two.
  first.Set("MidiDevice", "MidiInDevice", "USB MIDI Interface  1");
  first.Set("MidiDevice", "MidiOutDevice", "LUMO8 Simulator");
  ASSERT_EQ(first.Save(), 1);

  CSettingsFile second(path);
  ASSERT_EQ(second.Load(), 1);
  EXPECT_EQ(second.GetString("MidiDevice", "MidiInDevice"), "USB MIDI Interface  1");
  EXPECT_EQ(second.GetString("MidiDevice", "MidiOutDevice"), "LUMO8 Simulator");
  // Get tells a missing key apart from an empty value, which GetString with its default can't.
  EXPECT_FALSE(second.Get("MIDIMap", "CurrentInstrument").has_value());
}

TEST(SettingsFile, PathComesFromTheEnvironment) {
  setenv("LUMODESK_SETTINGS", "/tmp/explicit.ini", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/explicit.ini");
  // The sources are tried in the order explicit file, XDG_CONFIG_HOME, HOME, so each one is
  // removed to let the next decide.
  unsetenv("LUMODESK_SETTINGS");
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/config/lumodesk/lumodesk.ini");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/owner", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/owner/.config/lumodesk/lumodesk.ini");
}

std::string ReadAll(const std::string& path) {
  // Binary mode on both sides keeps the CR and LF bytes exactly as the cases spell them.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // Load follows.
  std::ofstream(path, std::ios::binary) << text;
}

// Rewriting the stored ports must not lose what an owner or another program put in the file.
TEST(SettingsFile, KeepsCommentsUnknownLinesOrderAndLineEndingsWhenRewritten) {
  const CTempFolder folder("lumo-settings");
  const std::string path = folder / "lumodesk.ini";
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"values replaced in place, comments and unknown lines kept",
       "; my ports\n[MidiDevice]\n# the interface\nMidiInDevice = Old In\nsomething odd\nMidiOutDevice=Old Out\n\n"
       "[Window]\nGeometry=10,10\n",
       "; my ports\n[MidiDevice]\n# the interface\nMidiInDevice = New In\nsomething odd\nMidiOutDevice=New Out\n\n"
       "[Window]\nGeometry=10,10\n"},
      {"CRLF stays CRLF",
       "[MidiDevice]\r\nMidiInDevice=Old In\r\n; note\r\nMidiOutDevice=Old Out\r\n",
       "[MidiDevice]\r\nMidiInDevice=New In\r\n; note\r\nMidiOutDevice=New Out\r\n"},
      {"a missing key joins the end of its section, before the next one",
       "[MidiDevice]\nMidiInDevice=Old In\n\n[Window]\nGeometry=1\n",
       "[MidiDevice]\nMidiInDevice=New In\nMidiOutDevice=New Out\n\n[Window]\nGeometry=1\n"},
      {"a missing section is added at the end",
       "; only a comment\r\n[Other]\r\nKey=1\r\n",
       "; only a comment\r\n[Other]\r\nKey=1\r\n\r\n[MidiDevice]\r\nMidiInDevice=New In\r\nMidiOutDevice=New Out\r\n"
       "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.before);
    CSettingsFile settings(path);
    ASSERT_EQ(settings.Load(), 1);
    settings.Set("MidiDevice", "MidiInDevice", "New In");
    settings.Set("MidiDevice", "MidiOutDevice", "New Out");
    ASSERT_EQ(settings.Save(), 1);
    // The whole text is compared, so a moved comment, a lost blank line or a changed line ending
    // fails too.
    EXPECT_EQ(ReadAll(path), c.after);
    CSettingsFile again(path);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.GetString("MidiDevice", "MidiInDevice"), "New In");
  }
}

TEST(SettingsFile, RefusesToStoreAValueWithALineBreakAndLeavesTheFileAlone) {
  const CTempFolder folder("lumo-settings");
  const std::string path = folder / "lumodesk.ini";
  WriteAll(path, "[MidiDevice]\nMidiInDevice=In\n");
  // Written as it stands, the first value would start a section named Other; a lone CR counts as a
  // line break as well.
  for (const char* value : {"In\n[Other]", "In\rX"}) {
    CSettingsFile settings(path);
    ASSERT_EQ(settings.Load(), 1);
    settings.Set("MidiDevice", "MidiInDevice", value);
    // Set takes the value without a result; the refusal shows only when saving.
    EXPECT_EQ(settings.Save(), 0);
    EXPECT_EQ(ReadAll(path), "[MidiDevice]\nMidiInDevice=In\n");
  }
}

}  // namespace
