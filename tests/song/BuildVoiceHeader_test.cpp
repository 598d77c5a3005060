/*
 * Checks which settings of a song header BuildVoiceHeader turns into events, in what order and at
 * which ticks. Each HeaderCase changes a fresh default header and names the tracks that hold data;
 * Check passes both through VoiceHeader and compares the texts with the two resets followed by the
 * case's own events. The rule behind the expected lists is that a setting equal to its default is
 * left out, apart from the standard group every part with data gets. The ticks are part of the
 * expectation, so an extra or missing event also moves those behind it.
 */
#include "BuildVoiceHeader.h"

#include <gtest/gtest.h>

#include <functional>

#include "SongTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kGmOn = "0: F0 05 7E 7F 09 01 F7";
const char* const kKqOn = "480: F0 08 43 10 4C 00 00 7E 00 F7";

struct HeaderCase {
  const char* what;
  std::function<void(CSongHeader&)> change;
  std::vector<int> tracks;  // the sequence tracks that hold data
  Texts events;             // after the two resets
};

// The entry added to each track is a plain note that never shows in the result; it just makes the
// track hold data. The end time starts at -1 so that an unwritten one is noticed by the test that
// asks for it.
Texts VoiceHeader(const CSongHeader& header, const std::vector<int>& tracks, int32_t* endTime = nullptr) {
  CSongData song;
  const uint8_t note[] = {0xC0, 0x3C, 0x64};
  for (int track : tracks) song.AddTrackData(track, note, 3);
  COwnedList list;
  int32_t end = -1;
  EXPECT_EQ(BuildVoiceHeader(header, list.list, end, song), 1);
  if (endTime) *endTime = end;
  return EventTexts(list.list);
}

void Check(const HeaderCase& c) {
  SCOPED_TRACE(c.what);
  CSongHeader header = DefaultHeader();
  c.change(header);
  Texts expected{kGmOn, kKqOn};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(VoiceHeader(header, c.tracks), expected);
}

// Events stand two ticks apart, but five ticks follow a program change: 604 is followed by 609.
// The order is bank, program, volume, pan, expression, reverb send and chorus send.
const Texts kPart1Standard{"600: B0 00 00", "602: B0 20 00", "604: C0 00",    "609: B0 07 64",
                           "611: B0 0A 40", "613: B0 0B 7F", "615: B0 5B 28", "617: B0 5D 00"};

// Takes its first list by value, so appending to kPart1Standard leaves the shared constant
// unchanged.
Texts Then(Texts first, const Texts& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

}  // namespace

TEST(BuildVoiceHeader, DefaultsSendOnlyTheResetsAndWhatEveryPartAlwaysGets) {
  int32_t end = 0;
  EXPECT_EQ(VoiceHeader(DefaultHeader(), {}, &end), (Texts{kGmOn, kKqOn}));
  // The end is the tick of the last event sent, two before the next free one. With no part it is
  // 598, because the first event after the resets would stand at 600.
  EXPECT_EQ(end, 598);
  EXPECT_EQ(VoiceHeader(DefaultHeader(), {0}, &end), Then({kGmOn, kKqOn}, kPart1Standard));
  EXPECT_EQ(end, 617);
}

TEST(BuildVoiceHeader, SendsMasterAndEffectSettingsThatDifferFromTheirDefaults) {
  const HeaderCase cases[] = {
      {"transpose and master volume",
       [](CSongHeader& h) {
         h[0x17] = 60;
         h[0x14] = 100;
       },
       {},
       {"600: F0 08 43 10 4C 00 00 06 3C F7", "602: F0 07 7F 7F 04 01 00 64 F7"}},
      {"damaged bytes lose their top bit, so they cannot read as status bytes",
       [](CSongHeader& h) {
         // 0xBC & 0x7F is 0x3C and 0xE4 & 0x7F is 0x64, so the events match those of the case
         // above.
         h[0x17] = 0xBC;
         h[0x14] = 0xE4;
       },
       {},
       {"600: F0 08 43 10 4C 00 00 06 3C F7", "602: F0 07 7F 7F 04 01 00 64 F7"}},
      {"a reverb type picks its own row of defaults",
       [](CSongHeader& h) {
         h[0x224] = 2;
         // Each parameter is compared with the row of the new type, not with the row it came from.
         // The second one is 10 in both rows, so address 03 is missing from the events while 02,
         // 04, 05 and 06 are sent.
         h[0x225] = 1;  // row 4: 12 10 5 4 38; the header keeps row 1's 18 10 8 13 49
       },
       {},
       {"600: F0 09 43 10 4C 02 01 00 02 01 F7", "602: F0 08 43 10 4C 02 01 02 12 F7",
        "604: F0 08 43 10 4C 02 01 04 08 F7", "606: F0 08 43 10 4C 02 01 05 0D F7",
        "608: F0 08 43 10 4C 02 01 06 31 F7"}},
      {"chorus type, a chorus parameter and the chorus block setting",
       [](CSongHeader& h) {
         h[0x22B] = 0x42;  // row 5: 12 32 64 0 0
         h[0x22D] = 12;
         h[0x22E] = 32;
         h[0x22F] = 64;
         h[0x230] = 0;
         // The four parameters before this one match row 5 and stay out; this 1 differs from the
         // row's 0 and goes to address 26.
         h[0x231] = 1;
         h[0x232] = 9;
       },
       {},
       {"600: F0 09 43 10 4C 02 01 20 42 00 F7", "602: F0 08 43 10 4C 02 01 26 01 F7",
        "604: F0 08 43 10 4C 02 01 2E 09 F7"}},
      {"variation parameters go out as 14-bit values, parameter 10 to 02 01 54",
       [](CSongHeader& h) {
         // The two header bytes form an ordinary 16-bit number, but the message carries seven bits
         // per byte: 0x1000 is 4096, or 32 * 128 + 0, and is sent as 20 00.
         h[0x238] = 0x10;  // parameter 2 = 0x1000
         h[0x239] = 0x00;
         h[0x240] = 0x00;  // parameter 10 = 100
         h[0x241] = 0x64;
       },
       {},
       {"600: F0 09 43 10 4C 02 01 44 20 00 F7", "602: F0 09 43 10 4C 02 01 54 00 64 F7"}},
      {"variation type with its row, block settings and the part it is inserted on",
       [](CSongHeader& h) {
         h[0x233] = 0;  // row 0: all parameters 0
         // These twelve bytes are six two-byte parameters. Zeroing them makes them match row 0, so
         // the type is sent without any parameter after it.
         for (size_t i = 0x236; i < 0x242; ++i) h[i] = 0;
         h[0x242] = 3;
         h[0x243] = 4;
         h[0x245] = 2;
       },
       {},
       {"600: F0 09 43 10 4C 02 01 40 00 00 F7", "602: F0 08 43 10 4C 02 01 58 03 F7",
        "604: F0 08 43 10 4C 02 01 59 04 F7", "606: F0 08 43 10 4C 02 01 5B 02 F7"}},
      {"a system variation sends its connection, no part, and a send level for every part",
       [](CSongHeader& h) {
         h[0x244] = 1;
         // The part number is set here to show that it stays out once the connection is 1; the
         // send level in 0xB0 goes out as controller 5E instead.
         h[0x245] = 2;
         h[0xB0] = 33;
       },
       {0},
       {"600: F0 08 43 10 4C 02 01 5A 01 F7", "602: B0 00 00", "604: B0 20 00", "606: C0 00", "611: B0 07 64",
        "613: B0 0A 40", "615: B0 0B 7F", "617: B0 5B 28", "619: B0 5D 00", "621: B0 5E 21"}},
  };
  for (const HeaderCase& c : cases) Check(c);
}

TEST(BuildVoiceHeader, SendsPartSettingsOnlyForPartsWithDataAndClosesParameterNumbersItOpened) {
  // Part settings lie in rows of sixteen bytes, one per part, so 0x70 is the pan of part 1 and
  // 0x71 that of part 2. Opening a parameter number with controllers 65/64 or 63/62 leaves it
  // selected, so one closing pair of 7F values ends the part's events. The pitch-bend range is
  // stored with an offset of 64: 66 is sent as 2.
  const HeaderCase cases[] = {
      {"a random pan is a parameter change", [](CSongHeader& h) { h[0x70] = 0; }, {0},
       {"600: B0 00 00", "602: B0 20 00", "604: C0 00", "609: B0 07 64", "611: F0 08 43 10 4C 08 00 0E 00 F7",
        "613: B0 0B 7F", "615: B0 5B 28", "617: B0 5D 00"}},
      {"a pitch-bend range of 66", [](CSongHeader& h) { h[0x110] = 66; }, {0},
       Then(kPart1Standard, {"619: B0 65 00", "621: B0 64 00", "623: B0 06 02", "625: B0 65 7F", "627: B0 64 7F"})},
      {"filter, attack, decay, release and dry level",
       [](CSongHeader& h) {
         h[0xC0] = 70;
         h[0xD0] = 71;
         h[0xE0] = 72;
         // Decay has no controller of its own here and goes out as non-registered parameter 01 64,
         // which is why this case needs the closing pair. That pair waits until release and dry
         // level have been sent.
         h[0xF0] = 73;
         h[0x100] = 74;
         h[0x80] = 100;
       },
       {0},
       Then(kPart1Standard, {"619: B0 4A 46", "621: B0 47 47", "623: B0 49 48", "625: B0 63 01", "627: B0 62 64",
                             "629: B0 06 49", "631: B0 48 4A", "633: F0 08 43 10 4C 08 00 11 64 F7",
                             "635: B0 65 7F", "637: B0 64 7F"})},
      {"parts without data send nothing", [](CSongHeader& h) { h[0x71] = 0; }, {0},
       kPart1Standard},
      {"a damaged pan loses its top bit", [](CSongHeader& h) { h[0x70] = 0xC0; }, {0}, kPart1Standard},
      {"part 10 in drum setup 1 by default sends no mode and takes the setup's voice; an effect kit "
       "has flat defaults",
       [](CSongHeader& h) {
         h[0x120] = 126;
         h[0x122] = 5;
         for (size_t k = 0; k < 16; ++k) {
           h[0x144 + k] = 127;
           // Level, pan and reverb send are set to the flat defaults of this kit, so the 79 put
           // into slot 0 below is the one drum setting left to send.
           h[0x164 + k] = 64;
           h[0x184 + k] = 127;
         }
         h[0x144] = 79;
       },
       {9},
       {"600: B9 00 7E", "602: B9 20 00", "604: C9 05", "609: B9 07 64", "611: B9 0A 40", "613: B9 0B 7F",
        "615: B9 5B 28", "617: B9 5D 00", "619: B9 63 1A", "621: B9 62 1D", "623: B9 06 4F", "625: B9 65 7F",
        "627: B9 64 7F"}},
      {"part 1 in drum setup 2 sends its mode first",
       [](CSongHeader& h) {
         h[0x50] = 3;
         // This 9 does not reach the output: in a drum setup the program comes from the setup,
         // here the 1 in 0x123. The mode message is followed by five ticks instead of two.
         h[0x30] = 9;
         h[0x123] = 1;  // shares kit 0's levels
       },
       {0},
       {"600: F0 08 43 10 4C 08 00 07 03 F7", "605: B0 00 7F", "607: B0 20 00", "609: C0 01", "614: B0 07 64",
        "616: B0 0A 40", "618: B0 0B 7F", "620: B0 5B 28", "622: B0 5D 00"}},
      {"drum note settings of setup 1, with the kit's own level defaults",
       [](CSongHeader& h) {
         h[0x122] = 16;  // kit 16's own levels, slot 1 left at kit 0's 75
         // The program of the setup picks the row of level defaults. Slot 1 would be 121 in this
         // kit, so the 75 counts as changed and is sent as 4B.
         const uint8_t kit16[] = {79, 121, 111, 127, 127, 119, 93, 110, 110, 119, 91, 92, 96, 105, 107, 110};
         std::copy(std::begin(kit16), std::end(kit16), h.begin() + 0x144);
         h[0x145] = 75;
         h[0x16D] = 64;      // slot 9 pan: the default
         h[0x18A] = 40;      // slot 6 reverb send: default 127
         h[0x1AF] = 100;     // slot 11 variation send
         h[0x1D3] = 1;       // slot 15 cutoff
         h[0x1E4] = 2;       // slot 0 resonance
         // The events come slot by slot, not setting by setting: resonance of slot 0 first, cutoff
         // of slot 15 last. Slots stand for keys that are not consecutive, such as 1D for slot 0,
         // 1F for slot 1 and 24 for slot 5.
         h[0x124 + 5] = 66;  // slot 5 pitch
       },
       {9},
       {"600: B9 00 7F", "602: B9 20 00", "604: C9 10", "609: B9 07 64", "611: B9 0A 40", "613: B9 0B 7F",
        "615: B9 5B 28", "617: B9 5D 00", "619: B9 63 15", "621: B9 62 1D", "623: B9 06 02",
        "625: B9 63 1A", "627: B9 62 1F", "629: B9 06 4B", "631: B9 63 18", "633: B9 62 24", "635: B9 06 42",
        "637: B9 63 1D", "639: B9 62 25", "641: B9 06 28", "643: B9 63 1F", "645: B9 62 2C", "647: B9 06 64",
        "649: B9 63 14", "651: B9 62 3B", "653: B9 06 01", "655: B9 65 7F", "657: B9 64 7F"}},
      {"drum decay alone does not close the parameter numbers",
       [](CSongHeader& h) { h[0x205] = 70; },
       {9},
       {"600: B9 00 7F", "602: B9 20 00", "604: C9 00", "609: B9 07 64", "611: B9 0A 40", "613: B9 0B 7F",
        "615: B9 5B 28", "617: B9 5D 00", "619: F0 08 43 10 4C 30 1F 0E 46 F7",
        "621: F0 08 43 10 4C 30 1F 0F 46 F7"}},
      {"a setup whose bank is no kit sends no drum settings",
       [](CSongHeader& h) {
         h[0x120] = 0;
         // This pitch differs from its default, yet it stays out because bank 0 is not a drum kit.
         h[0x124] = 70;
       },
       {9},
       {"600: B9 00 00", "602: B9 20 00", "604: C9 00", "609: B9 07 64", "611: B9 0A 40", "613: B9 0B 7F",
        "615: B9 5B 28", "617: B9 5D 00"}},
  };
  for (const HeaderCase& c : cases) Check(c);
}
