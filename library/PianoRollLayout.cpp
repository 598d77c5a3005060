#include "PianoRollLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "MessageTexts.h"

namespace {

constexpr uint32_t kPartColours[16] = {0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4, 0x46F0F0, 0xF032E6,
                                       0xBCF60C, 0xFABEBE, 0x008080, 0xE6BEFF, 0x9A6324, 0xFFFAC8, 0x800000, 0xAAFFC3};

// Counts semitones from C, so key 61 gives 1, a C sharp. Keys must not be negative.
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

// The tick at `seconds` into the song, under its tempo changes (the last one lasts for ever).
double TickAtSeconds(const std::vector<CTempoChange>& tempos, double seconds) {
  double passed = 0;
  for (size_t i = 0; i < tempos.size(); ++i) {
    const double ticksPerSecond = 480.0 * std::max(1, tempos[i].tenths) / 600.0;
    if (i + 1 < tempos.size()) {
      const double length = (tempos[i + 1].tick - tempos[i].tick) / ticksPerSecond;
      if (seconds > passed + length) {
        passed += length;
        continue;
      }
    }
    return tempos[i].tick + (seconds - passed) * ticksPerSecond;
  }
  return seconds * 480.0 * 1200 / 600.0;  // no tempo: 120 bpm
}

std::string MinutesAndSeconds(int seconds) {
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// The smallest of 1, 2, 4, 8... whose multiple of `pixels` is at least `least`.
int PowerOfTwoStep(double pixels, int least) {
  int step = 1;
  while (step < (1 << 24) && step * pixels < least) step *= 2;
  return step;
}

}  // namespace

// The unsigned remainder keeps any number inside the table: 16 gives colour 0 and -1 gives colour
// 15.
uint32_t PartColour(int part) { return kPartColours[static_cast<unsigned>(part) % 16]; }

CPianoRollLayout LayoutPianoRoll(const CSongNotes& song, int width, int height) {
  CPianoRollLayout layout;
  layout.width = width;
  layout.height = height;
  layout.title = {0, 0, width, kRollTitleHeight};
  layout.titleText = TitleText(song);
  const int rollWidth = std::max(1, width - kRollKeyColumn - kRollLegendColumn - kRollMargin);
  layout.barRuler = {kRollKeyColumn, kRollTitleHeight, rollWidth, kRollBarRulerHeight};
  layout.roll = {kRollKeyColumn, kRollTitleHeight + kRollBarRulerHeight, rollWidth,
                 std::max(1, height - kRollTitleHeight - kRollBarRulerHeight - kRollTimeRulerHeight)};
  const CRollBox& roll = layout.roll;
  layout.timeRuler = {kRollKeyColumn, roll.y + roll.height, rollWidth, kRollTimeRulerHeight};

  bool drumPart[16] = {};
  for (const CRollPart& part : song.parts) drumPart[static_cast<unsigned>(part.part) % 16] = part.drums;
  auto isDrum = [&](const CRollNote& note) { return drumPart[static_cast<unsigned>(note.part) % 16]; };
  const bool anyDrums = std::any_of(song.notes.begin(), song.notes.end(), isDrum);
  const bool anyPitched = !std::all_of(song.notes.begin(), song.notes.end(), isDrum);

  // The drum lane takes a fifth of the roll below the keys, or all of it in a song of drums only.
  constexpr int kLaneGap = 3;
  int laneHeight = 0;
  if (anyDrums) laneHeight = anyPitched ? std::clamp(roll.height / 5, std::min(20, roll.height / 2), 64) : roll.height;
  layout.drumLane = {roll.x, roll.y + roll.height - laneHeight, roll.width, laneHeight};
  const int keysHeight = anyPitched || !anyDrums ? std::max(1, roll.height - laneHeight - (anyDrums ? kLaneGap : 0)) : 0;
  layout.keys = {roll.x, roll.y, roll.width, keysHeight};
  const CRollBox& keys = layout.keys;

  // The keys the pitched notes use, widened evenly to at least an octave.
  int low = 60, high = 71;
  if (anyPitched) {
    low = 127;
    high = 0;
    for (const CRollNote& note : song.notes) {
      if (isDrum(note)) continue;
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
  auto rowTop = [&](int key) {  // key low - 1 is the key rows' bottom edge
    return keys.y + static_cast<int>(std::lround(static_cast<double>(high - key) * keys.height / rows));
  };
  if (keys.height > 0) {
    constexpr int kLabelHeight = 14;
    for (int key = high; key >= low; --key) {
      const int top = rowTop(key);
      const int bottom = std::max(top + 1, rowTop(key - 1));
      layout.keyRows.push_back({{roll.x, top, roll.width, bottom - top}, key, IsBlackKey(key)});
      if (key % 12 != 0 || keys.height < kLabelHeight) continue;  // the Cs, named as "C4" for key 60
      // Centred on its row, but never above the first row or below the last.
      const int y = std::clamp((top + bottom) / 2 - kLabelHeight / 2, keys.y, keys.y + keys.height - kLabelHeight);
      if (!layout.keyLabels.empty() && y < layout.keyLabels.back().box.y + kLabelHeight) continue;
      layout.keyLabels.push_back({{0, y, kRollKeyColumn - 4, kLabelHeight}, "C" + std::to_string(key / 12 - 1)});
    }
  }
  if (anyDrums) layout.drumLabel = {{0, layout.drumLane.y, kRollKeyColumn - 2, layout.drumLane.height}, Tr(kCaptionDrums)};

  const int32_t length = std::max<int32_t>(song.lengthTicks, 1);
  auto xAt = [&](double tick) {
    return roll.x + static_cast<int>(std::lround(tick * roll.width / length));
  };

  // Bar lines: in each meter, one every step bars, the step a power of two so that the lines keep
  // a rhythm on a long song instead of greying the roll over; a number every so many lines.
  auto meterEnd = [&](size_t i) { return i + 1 < song.meters.size() ? song.meters[i + 1].tick : length; };
  int number = 1;
  for (size_t i = 0; i < song.meters.size(); ++i) {
    const CMeterChange& meter = song.meters[i];
    const int64_t barTicks = std::max<int64_t>(1, 1920LL * meter.numerator / std::max(1, meter.denominator));
    const double barPixels = static_cast<double>(barTicks) * roll.width / length;
    const int lineStep = PowerOfTwoStep(barPixels, kRollLeastBarSpacing);
    const int numberStep = lineStep * PowerOfTwoStep(barPixels * lineStep, kRollLeastNumberSpacing);
    for (int64_t tick = meter.tick; tick < meterEnd(i); tick += barTicks, ++number) {
      if ((number - 1) % lineStep != 0) continue;
      const int x = xAt(static_cast<double>(tick));
      // Where a meter changes, a line too close to the last one of the meter before is left out.
      if (!layout.barLines.empty() && x - layout.barLines.back().x < kRollLeastBarSpacing) continue;
      layout.barLines.push_back({x, number, (number - 1) % numberStep == 0});
    }
  }
  const int rollRight = roll.x + roll.width;
  for (size_t i = 0; i < layout.barLines.size(); ++i) {
    const CRollBarLine& line = layout.barLines[i];
    if (!line.numbered) continue;
    int next = rollRight;
    for (size_t j = i + 1; j < layout.barLines.size(); ++j) {
      if (layout.barLines[j].numbered) {
        next = layout.barLines[j].x;
        break;
      }
    }
    std::string text = std::to_string(line.bar);
    // About 7 pixels a digit: a number that has no room before the next one (or the roll's end)
    // is left out rather than cut.
    const int room = next - line.x - 2;
    if (room < 7 * static_cast<int>(text.size()) + 2) continue;
    layout.barNumbers.push_back({{line.x + 2, layout.barRuler.y, room, layout.barRuler.height}, std::move(text)});
  }

  // Time marks at a round number of seconds, as close as they can stand apart.
  const double seconds = std::max(0.0, song.figures.seconds);
  constexpr int kIntervals[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000, 86400};
  bool apart = false;
  for (const int interval : kIntervals) {
    if (seconds / interval > roll.width) continue;  // far too close at any tempo
    std::vector<CRollTimeMark> marks;
    for (int t = 0; t <= seconds + 1e-9; t += interval) marks.push_back({xAt(TickAtSeconds(song.tempos, t)), t, {}});
    apart = true;
    for (size_t i = 1; i < marks.size(); ++i) apart &= marks[i].x - marks[i - 1].x >= kRollLeastTimeSpacing;
    layout.timeMarks = std::move(marks);
    if (apart) break;
  }
  if (!apart) layout.timeMarks = {{roll.x, 0, {}}};  // a damaged song of days: only its start
  for (size_t i = 0; i < layout.timeMarks.size(); ++i) {
    CRollTimeMark& mark = layout.timeMarks[i];
    const int next = i + 1 < layout.timeMarks.size() ? layout.timeMarks[i + 1].x : rollRight;
    std::string text = MinutesAndSeconds(mark.seconds);
    const int room = std::min(next, rollRight) - mark.x - 2;
    if (room < 7 * static_cast<int>(text.size())) continue;
    mark.label = {{mark.x + 2, layout.timeRuler.y + 3, room, layout.timeRuler.height - 3}, std::move(text)};
  }

  for (const CRollNote& note : song.notes) {
    if (isDrum(note)) continue;
    const int left = xAt(note.start);
    const int right = std::max(left + 1, xAt(std::min<int64_t>(note.end, length)));
    const int top = rowTop(note.key);
    const int bottom = std::max(top + 1, rowTop(note.key - 1));
    layout.notes.push_back({{left, top, right - left, bottom - top}, note.part});
  }

  // Drum hits: a short mark where each sound starts, a row for each sound the song uses, the
  // lowest (the bass drum, usually) at the bottom.
  if (anyDrums) {
    std::vector<int> sounds;
    for (const CRollNote& note : song.notes)
      if (isDrum(note)) sounds.push_back(note.key);
    std::sort(sounds.begin(), sounds.end(), std::greater<int>());
    sounds.erase(std::unique(sounds.begin(), sounds.end()), sounds.end());
    const CRollBox& lane = layout.drumLane;
    const double rowHeight = static_cast<double>(lane.height) / static_cast<double>(sounds.size());
    for (const CRollNote& note : song.notes) {
      if (!isDrum(note)) continue;
      const auto row = std::find(sounds.begin(), sounds.end(), note.key) - sounds.begin();
      const int top = lane.y + static_cast<int>(std::lround(static_cast<double>(row) * rowHeight));
      int bottom = lane.y + static_cast<int>(std::lround(static_cast<double>(row + 1) * rowHeight));
      if (rowHeight >= 4) --bottom;  // a seam between the rows where there is room for one
      const int left = std::min(xAt(note.start), rollRight - kRollHitWidth);
      layout.hits.push_back({{left, top, kRollHitWidth, std::max(1, bottom - top)}, note.part});
    }
  }

  // The legend closes up when many parts play, and leaves out what would fall off the picture.
  const int legendX = roll.x + roll.width + kRollMargin;
  const int spacing = song.parts.empty() ? 18 : std::clamp((height - layout.barRuler.y) / static_cast<int>(song.parts.size()), 13, 18);
  int y = layout.barRuler.y;
  for (const CRollPart& part : song.parts) {
    if (y + 15 > height) break;
    CRollLegendEntry entry;
    entry.part = part.part;
    entry.swatch = {legendX, y + 1, 12, 12};
    entry.label.box = {legendX + 18, y, std::max(0, width - legendX - 18 - 2), std::min(14, spacing)};
    entry.label.text = part.drums          ? Format(kCaptionPartDrums, {{"part", part.part + 1}})
                       : part.program >= 0 ? Format(kCaptionPartProgram, {{"part", part.part + 1}, {"program", part.program + 1}})
                                           : Format(kCaptionPart, {{"part", part.part + 1}});
    layout.legend.push_back(std::move(entry));
    y += spacing;
  }
  return layout;
}
