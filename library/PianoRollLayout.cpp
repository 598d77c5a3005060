#include "PianoRollLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MessageTexts.h"

namespace {

constexpr uint32_t kPartColours[16] = {0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4, 0x46F0F0, 0xF032E6,
                                       0xBCF60C, 0xFABEBE, 0x008080, 0xE6BEFF, 0x9A6324, 0xFFFAC8, 0x800000, 0xAAFFC3};

bool IsBlackKey(int key) {
  const int inOctave = key % 12;
  return inOctave == 1 || inOctave == 3 || inOctave == 6 || inOctave == 8 || inOctave == 10;
}

std::string TitleText(const CSongNotes& song) {
  const int32_t tempo = song.tempos.empty() ? 1200 : song.tempos.front().tenths;
  const int seconds = static_cast<int>(std::lround(song.figures.seconds));
  std::string name = song.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();  // names are space-padded
  char tempoText[24], timeText[24];
  std::snprintf(tempoText, sizeof tempoText, "%d.%d", tempo / 10, tempo % 10);
  std::snprintf(timeText, sizeof timeText, "%d:%02d", seconds / 60, seconds % 60);
  return Format(kCaptionSongTitle, {{"name", name.empty() ? std::string(Tr(kShownNoName)) : name},
                                    {"tempo", std::string_view(tempoText)},
                                    {"bars", song.figures.bars},
                                    {"time", std::string_view(timeText)}});
}

}  // namespace

uint32_t PartColour(int part) { return kPartColours[static_cast<unsigned>(part) % 16]; }

CPianoRollLayout LayoutPianoRoll(const CSongNotes& song, int width, int height) {
  CPianoRollLayout layout;
  layout.width = width;
  layout.height = height;
  layout.title = {0, 0, width, kRollTitleHeight};
  layout.titleText = TitleText(song);
  layout.roll = {kRollKeyColumn, kRollTitleHeight, std::max(1, width - kRollKeyColumn - kRollLegendColumn - kRollMargin),
                 std::max(1, height - kRollTitleHeight - kRollMargin)};
  const CRollBox& roll = layout.roll;

  // The keys the notes use, widened evenly to at least an octave.
  int low = 60, high = 71;
  if (!song.notes.empty()) {
    low = 127;
    high = 0;
    for (const CRollNote& note : song.notes) {
      low = std::min(low, note.key);
      high = std::max(high, note.key);
    }
    const int missing = kRollLeastKeys - (high - low + 1);
    if (missing > 0) {
      low -= missing / 2;
      high += missing - missing / 2;
      if (low < 0) high -= low, low = 0;
      if (high > 127) low -= high - 127, high = 127;
    }
  }
  layout.lowKey = low;
  layout.highKey = high;
  const int rows = high - low + 1;
  auto rowTop = [&](int key) {  // key high + 1 is the roll's bottom edge
    return roll.y + static_cast<int>(std::lround(static_cast<double>(high - key) * roll.height / rows));
  };
  for (int key = high; key >= low; --key) {
    const int top = rowTop(key);
    layout.keyRows.push_back({{roll.x, top, roll.width, std::max(1, rowTop(key - 1) - top)}, key, IsBlackKey(key)});
  }

  const int32_t length = std::max<int32_t>(song.lengthTicks, 1);
  auto xAt = [&](int64_t tick) {
    return roll.x + static_cast<int>(std::lround(static_cast<double>(tick) * roll.width / length));
  };

  int bar = 1;
  for (size_t i = 0; i < song.meters.size(); ++i) {
    const CMeterChange& meter = song.meters[i];
    const int64_t barTicks = std::max<int64_t>(1, 1920LL * meter.numerator / std::max(1, meter.denominator));
    const int64_t until = i + 1 < song.meters.size() ? song.meters[i + 1].tick : length;
    for (int64_t tick = meter.tick; tick < until; tick += barTicks, ++bar) {
      // Lines closer than a few pixels would only grey the roll over.
      const int x = xAt(tick);
      if (layout.barLines.empty() || x - layout.barLines.back().x >= kRollLeastBarSpacing) layout.barLines.push_back({x, bar});
    }
  }

  for (const CRollNote& note : song.notes) {
    const int left = xAt(note.start);
    const int right = std::max(left + 1, xAt(std::min<int64_t>(note.end, length)));
    const int top = rowTop(note.key);
    const int bottom = std::max(top + 1, rowTop(note.key - 1));
    layout.notes.push_back({{left, top, right - left, bottom - top}, note.part});
  }

  const int legendX = roll.x + roll.width + kRollMargin;
  int y = roll.y;
  for (const CRollPart& part : song.parts) {
    CRollLegendEntry entry;
    entry.part = part.part;
    entry.swatch = {legendX, y + 2, 12, 12};
    entry.textX = legendX + 18;
    entry.textY = y + 13;
    entry.text = part.program >= 0 ? Format(kCaptionPartProgram, {{"part", part.part + 1}, {"program", part.program + 1}})
                                   : Format(kCaptionPart, {{"part", part.part + 1}});
    layout.legend.push_back(std::move(entry));
    y += 18;
  }
  return layout;
}
