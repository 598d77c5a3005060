/*
 * Turns an image into an uncompressed palette BMP: it picks a palette, lays out headers and
 * palette in a byte array, then appends the palette index of each pixel, bottom row first.
 * MedianCut counts the colours and, when there are too many, splits boxes of them until the
 * palette is full; Nearest then maps the image's colours onto that palette. The header sizes are
 * worked out from the palette and the width before any pixel is written, and the file is opened
 * once the bytes are complete.
 */
#include "BmpWriter.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct ColourCount {
  QRgb rgb;
  int64_t count;
};

int Channel(QRgb rgb, int axis) { return axis == 0 ? qRed(rgb) : axis == 1 ? qGreen(rgb) : qBlue(rgb); }

struct Box {
  std::vector<ColourCount> colours;
  // Starting bestRange at -1 gives an answer even when the colours do not differ, and a tie keeps
  // the earlier channel. The spread goes out through range.
  int LongestAxis(int* range) const {
    int best = 0, bestRange = -1;
    for (int axis = 0; axis < 3; ++axis) {
      int lo = 255, hi = 0;
      for (const auto& c : colours) {
        lo = std::min(lo, Channel(c.rgb, axis));
        hi = std::max(hi, Channel(c.rgb, axis));
      }
      if (hi - lo > bestRange) {
        bestRange = hi - lo;
        best = axis;
      }
    }
    *range = bestRange;
    return best;
  }
  int64_t Weight() const {
    int64_t w = 0;
    for (const auto& c : colours) w += c.count;
    return w;
  }
  QRgb Mean() const {
    double r = 0, g = 0, b = 0, w = 0;
    for (const auto& c : colours) {
      r += qRed(c.rgb) * double(c.count);
      g += qGreen(c.rgb) * double(c.count);
      b += qBlue(c.rgb) * double(c.count);
      w += double(c.count);
    }
    // Weighted by pixel count and rounded: 3 pixels of red 10 and 1 of red 20 give 12.5, stored as
    // 13. An empty box would divide by zero.
    return qRgb(int(r / w + 0.5), int(g / w + 0.5), int(b / w + 0.5));
  }
};

std::vector<QRgb> MedianCut(const QImage& image, int maxColours) {
  std::map<QRgb, int64_t> histogram;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++histogram[image.pixel(x, y) | 0xFF000000u];
  std::vector<QRgb> palette;
  // Few enough colours are kept exactly, in ascending order of value.
  if (int(histogram.size()) <= maxColours) {
    for (const auto& [rgb, n] : histogram) palette.push_back(rgb);
    return palette;
  }
  std::vector<Box> boxes(1);
  for (const auto& [rgb, n] : histogram) boxes[0].colours.push_back({rgb, n});
  while (int(boxes.size()) < maxColours) {
    // Split the box whose spread, weighted by how many pixels it covers, is largest.
    int pick = -1;
    double pickScore = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      int range = 0;
      boxes[i].LongestAxis(&range);
      // The square root damps the pixel count: four times the pixels only doubles the score.
      double score = double(range) * std::sqrt(double(boxes[i].Weight()));
      if (score > pickScore) {
        pickScore = score;
        pick = int(i);
      }
    }
    if (pick < 0) break;
    Box& box = boxes[pick];
    int range = 0;
    int axis = box.LongestAxis(&range);
    std::sort(box.colours.begin(), box.colours.end(), [axis](const ColourCount& a, const ColourCount& b) {
      return Channel(a.rgb, axis) < Channel(b.rgb, axis);
    });
    // cut stays between 1 and size - 1, so neither half is empty. Counts 5, 1, 1, 1 give half 4;
    // the first colour already reaches it and cut is 1.
    int64_t half = box.Weight() / 2, run = 0;
    size_t cut = 1;
    for (size_t i = 0; i + 1 < box.colours.size(); ++i) {
      run += box.colours[i].count;
      cut = i + 1;
      if (run >= half) break;
    }
    Box upper;
    upper.colours.assign(box.colours.begin() + long(cut), box.colours.end());
    box.colours.resize(cut);
    // push_back may move the boxes, so the reference box must not be used after it.
    boxes.push_back(std::move(upper));
  }
  for (const auto& box : boxes) palette.push_back(box.Mean());
  return palette;
}

int Nearest(const std::vector<QRgb>& palette, QRgb rgb) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    int dr = qRed(palette[i]) - qRed(rgb), dg = qGreen(palette[i]) - qGreen(rgb),
        db = qBlue(palette[i]) - qBlue(rgb);
    // The largest sum is 9 * 255 * 255 = 585225, well below the starting bestDistance.
    int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

void Put16(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}
void Put32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool WritePaletteBmp(const QImage& source, int bitsPerPixel, const QString& path) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const std::vector<QRgb> palette = MedianCut(image, 1 << bitsPerPixel);
  const int width = image.width(), height = image.height();
  // Rows are padded to a multiple of four bytes: 37 pixels at 8 bits take 40 bytes.
  const int rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
  const uint32_t paletteBytes = uint32_t(palette.size()) * 4;
  const uint32_t pixelOffset = 14 + 40 + paletteBytes;

  QByteArray out;
  out.append("BM");
  Put32(out, pixelOffset + uint32_t(rowBytes * height));
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, uint16_t(bitsPerPixel));
  Put32(out, 0);  // uncompressed
  Put32(out, uint32_t(rowBytes * height));
  Put32(out, 3780);  // 96 dots per inch
  Put32(out, 3780);
  Put32(out, uint32_t(palette.size()));
  Put32(out, 0);
  for (QRgb c : palette) {
    out.append(char(qBlue(c)));
    out.append(char(qGreen(c)));
    out.append(char(qRed(c)));
    out.append(char(0));
  }

  std::unordered_map<QRgb, int> cache;
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      QRgb rgb = image.pixel(x, y) | 0xFF000000u;
      auto it = cache.find(rgb);
      int index = it != cache.end() ? it->second : (cache[rgb] = Nearest(palette, rgb));
      if (bitsPerPixel == 8) {
        row[x] = char(index);
      } else {
        // Two pixels share a byte, the left one in the high half. The index fits because a 4-bit
        // palette has at most 16 entries.
        int shift = (x % 2 == 0) ? 4 : 0;
        row[x / 2] = char(uint8_t(row[x / 2]) | uint8_t(index << shift));
      }
    }
    out.append(row);
  }

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(out) == out.size();
}
