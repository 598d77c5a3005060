#pragma once
// Paints a song's piano roll: each part's notes as bars in its own colour over rows of keys, the
// drum parts' hits in a lane below them, bar lines with their numbers, a time ruler, the legend
// of parts with their programs and the title. Text needs a QGuiApplication; the command line
// makes an offscreen one (OffscreenGui).

#include <QImage>

#include <memory>
#include <string>

#include "PianoRollLayout.h"
#include "SongNotes.h"

class QGuiApplication;

inline constexpr int kPianoRollWidth = 960;
inline constexpr int kPianoRollHeight = 540;

// The colours the painting uses besides the parts'.
inline constexpr uint32_t kRollBackground = 0x1E1E24;
inline constexpr uint32_t kRollWhiteKeyRow = 0x2C2C36;
inline constexpr uint32_t kRollBlackKeyRow = 0x24242C;
inline constexpr uint32_t kRollBarLine = 0x4A4A56;
inline constexpr uint32_t kRollNumberedBarLine = 0x6E6E7C;
inline constexpr uint32_t kRollDrumLane = 0x282830;
inline constexpr uint32_t kRollText = 0xE8E8F0;
inline constexpr uint32_t kRollRulerText = 0xA8A8B8;

// The picture of `layout` at `ratio` device pixels to a layout pixel (the screen's device pixel
// ratio): layout.width * ratio pixels wide, with that ratio set on the image, so a label shows it
// at the layout's size and sharp.
QImage PaintPianoRoll(const CPianoRollLayout& layout, qreal ratio = 1.0);

// The picture as PNG bytes; empty when Qt could not encode it.
std::vector<uint8_t> PianoRollPng(const CSongNotes& song, int width = kPianoRollWidth, int height = kPianoRollHeight);

// A QGuiApplication on the offscreen platform for a program without one; nothing when one runs.
class COffscreenGui {
 public:
  COffscreenGui();
  ~COffscreenGui();
  COffscreenGui(const COffscreenGui&) = delete;
  COffscreenGui& operator=(const COffscreenGui&) = delete;

 private:
  int argc_ = 1;
  char name_[16] = "lumodesk-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};
