/*
 * Turns the bytes of a BMP picture into a QImage and paints it at 1x or 2x. A load checks the file
 * header, frees the previous picture, keeps the packed bytes and lets Parse accept or refuse them;
 * a refused picture leaves the object empty. Pixels are decoded only when Image is first asked
 * for, then kept until Free. Sizes and source rectangles are in 1x pixels throughout, and the 2x
 * drawing is an extra that Paint and PixmapFor pick by the device's pixel ratio.
 */
#include "DIBitmap.h"

#include <QFile>
#include <QPainter>

namespace {

// Low byte first: 28 00 00 00 (hex) reads as 40. Each byte passes through uint8_t because a signed
// char of 0x80 or more would spread ones over the higher bits. The caller must know that at + 3
// lies inside the array.
uint32_t Read32(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Read16(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Depths without a table, 24 bits among them, give 0; Parse refuses the depths it does not support
// afterwards.
int TableSizeForDepth(int bits) {
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  // A missing resource becomes an empty array, which LoadFromFileBytes refuses as shorter than a
  // file header.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

int CDIBitmap::LoadFromResource(int id) {
  if (!LoadFromFileBytes(ReadResource(QString(":/bitmaps/%1.bmp").arg(id)))) return 0;
  // Must follow the 1x load: that load clears hiRes_, and the 2x picture is measured against the
  // 1x size.
  LoadHiRes(QString(":/bitmaps/%1@2x.bmp").arg(id));
  return 1;
}

int CDIBitmap::LoadIconResource(int id) {
  if (!LoadFromFileBytes(ReadResource(QString(":/icons/%1.bmp").arg(id)))) return 0;
  LoadHiRes(QString(":/icons/%1@2x.bmp").arg(id));
  return 1;
}

// Taken only when it is exactly twice the 1x picture, so places and sizes never depend on it.
void CDIBitmap::LoadHiRes(const QString& path) {
  CDIBitmap fine;
  if (!fine.LoadFromFileBytes(ReadResource(path)) || fine.GetSize() != GetSize() * 2) return;
  // The image shares its pixels by reference count, so they outlive the local picture.
  hiRes_ = fine.Image();
  hiRes_.setDevicePixelRatio(2);
}

QPixmap CDIBitmap::PixmapFor(qreal devicePixelRatio) const {
  // Any ratio above 1 takes the 2x drawing, 1.25 as well as 2.
  if (devicePixelRatio > 1 && !hiRes_.isNull()) return QPixmap::fromImage(hiRes_);
  return QPixmap::fromImage(Image());
}

int CDIBitmap::LoadFromFileBytes(const QByteArray& file) {
  if (file.size() < 14 || file[0] != 'B' || file[1] != 'M') {
    Free();
    return 0;
  }
  // The pixel offset in the file header is not used; Parse works it out from the header and table
  // sizes.
  return LoadFromPackedBytes(file.mid(14));
}

int CDIBitmap::LoadFromPackedBytes(const QByteArray& packed) {
  Free();
  block_ = packed;
  if (!Parse()) {
    // Parse may have filled some fields before it refused, so everything goes back to zero.
    Free();
    return 0;
  }
  return 1;
}

int CDIBitmap::Free() {
  const bool had = !block_.isEmpty();
  block_.clear();
  image_ = QImage();
  hiRes_ = QImage();
  width_ = height_ = bitsPerPixel_ = colourCount_ = pixelOffset_ = 0;
  coreHeader_ = topDown_ = false;
  return had ? 1 : 0;
}

// Reads the header and checks that the colour table and every row lie inside the block, so a
// damaged picture is refused instead of read past its end.
int CDIBitmap::Parse() {
  // Twelve bytes cover the size field and every core header field read below.
  if (block_.size() < 12) return 0;
  const uint32_t headerSize = Read32(block_, 0);
  if (headerSize == 12) {
    coreHeader_ = true;
    width_ = Read16(block_, 4);
    height_ = Read16(block_, 6);
    bitsPerPixel_ = Read16(block_, 10);
    colourCount_ = TableSizeForDepth(bitsPerPixel_);
  } else if (headerSize >= 40 && block_.size() >= 40) {
    coreHeader_ = false;
    width_ = int32_t(Read32(block_, 4));
    int32_t h = int32_t(Read32(block_, 8));
    // A negative height means the rows are stored top first: -100 is 100 rows, topDown_ set.
    topDown_ = h < 0;
    height_ = topDown_ ? -h : h;
    bitsPerPixel_ = Read16(block_, 14);
    if (Read32(block_, 16) != 0) return 0;  // compressed pictures are not used
    const uint32_t used = Read32(block_, 32);
    // Zero means the full table, so 8 bits with 0 used gives 256 entries. A huge count turns
    // negative in the cast and is refused by the range check below.
    colourCount_ = used != 0 ? int(used) : TableSizeForDepth(bitsPerPixel_);
  } else {
    return 0;
  }
  // These limits also keep the int arithmetic in Image from overflowing: 16384 pixels of 24 bits
  // are 393216 bits a row.
  if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) return 0;
  if (bitsPerPixel_ != 1 && bitsPerPixel_ != 4 && bitsPerPixel_ != 8 && bitsPerPixel_ != 24) return 0;
  if (colourCount_ < 0 || colourCount_ > 256) return 0;
  const int entrySize = coreHeader_ ? 3 : 4;
  // Summed in 64 bits so that an absurd header size cannot wrap round to a small offset and pass
  // the check.
  const qint64 tableEnd = qint64(headerSize) + qint64(colourCount_) * entrySize;
  // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, which take 32
  // bytes.
  const qint64 rowBytes = ((qint64(width_) * bitsPerPixel_ + 31) / 32) * 4;
  if (tableEnd + rowBytes * height_ > block_.size()) return 0;
  pixelOffset_ = int(tableEnd);
  return 1;
}

QSize CDIBitmap::GetSize() const { return IsLoaded() ? QSize(width_, height_) : QSize(0, 0); }

int CDIBitmap::CreatePalette(CPalette& palette) const {
  if (!IsLoaded() || colourCount_ == 0) return 0;
  const int headerSize = int(Read32(block_, 0));
  const int entrySize = coreHeader_ ? 3 : 4;
  palette.version = 0x300;
  palette.entries.clear();
  for (int i = 0; i < colourCount_; ++i) {
    const int at = headerSize + i * entrySize;
    // The table stores blue, green, red; the palette entry wants red first.
    palette.entries.push_back({uint8_t(block_[at + 2]), uint8_t(block_[at + 1]), uint8_t(block_[at]), 0});
  }
  return 1;
}

const QImage& CDIBitmap::Image() const {
  // Free empties image_ at the start of every load that gets this far, so a kept image belongs to
  // the current bytes.
  if (!image_.isNull() || !IsLoaded()) return image_;
  const int headerSize = int(Read32(block_, 0));
  const int entrySize = coreHeader_ ? 3 : 4;
  std::vector<QRgb> table(static_cast<size_t>(colourCount_));
  for (int i = 0; i < colourCount_; ++i) {
    const int at = headerSize + i * entrySize;
    table[size_t(i)] = qRgb(uint8_t(block_[at + 2]), uint8_t(block_[at + 1]), uint8_t(block_[at]));
  }
  const int rowBytes = ((width_ * bitsPerPixel_ + 31) / 32) * 4;
  QImage image(width_, height_, QImage::Format_RGB32);
  const auto* bits = reinterpret_cast<const uint8_t*>(block_.constData()) + pixelOffset_;
  for (int y = 0; y < height_; ++y) {
    // With rows stored bottom first, output row 0 of a 10-row picture comes from stored row 9.
    const uint8_t* row = bits + qint64(topDown_ ? y : height_ - 1 - y) * rowBytes;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width_; ++x) {
      if (bitsPerPixel_ == 24) {
        out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        continue;
      }
      int index;
      if (bitsPerPixel_ == 8) {
        index = row[x];
      } else if (bitsPerPixel_ == 4) {
        // The left pixel of a pair is the high half: byte 0x5A gives index 5, then 10.
        index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
      } else {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        index = (row[x / 8] >> (7 - x % 8)) & 1;
      }
      // An index past a short table shows black rather than reading beyond it.
      out[x] = index < colourCount_ ? table[size_t(index)] : qRgb(0, 0, 0);
    }
  }
  image_ = image;
  return image_;
}

int CDIBitmap::Paint(QPainter& painter, const QRect& dest, const CPalette*, const QRect* source) const {
  if (!IsLoaded()) return 0;
  const QRect s = source ? *source : QRect(0, 0, width_, height_);
  // Saved so that the render hint set below does not stay on the caller's painter; both ways out
  // restore it.
  painter.save();
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  if (ratio > 1 && !hiRes_.isNull()) {
    // The 2x drawing fills the same place; at ratios other than 2 it is filtered to fit.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 2.0);
    // The source is given in the 2x drawing's own pixels, so a 1x source of 10, 20, 30 × 40
    // becomes 20, 40, 60 × 80.
    painter.drawImage(QRectF(dest), hiRes_, QRectF(s.x() * 2, s.y() * 2, s.width() * 2, s.height() * 2));
    painter.restore();
    return s.height();
  }
  // Rows and columns are dropped or repeated, never blended, as on the device's own screens.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (dest.size() == s.size()) {
    painter.drawImage(dest.topLeft(), Image(), s);
  } else {
    painter.drawImage(dest, Image(), s);
  }
  painter.restore();
  return s.height();
}

bool LoadPictureOrFail(CDIBitmap& picture, int id) { return picture.LoadFromResource(id) == 1; }
