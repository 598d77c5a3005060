#pragma once
// A packed device-independent bitmap held as its own bytes: header (40-byte information header or
// 12-byte core header), colour table, then the pixel rows bottom row first. The skinned windows
// paint their backgrounds, buttons and plates from these.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

// A logical palette built from a picture's colour table. Painting on a true-colour surface does
// not need it; it is kept so that callers can ask for it as on a palette screen.
class CPalette {
 public:
  struct Entry {
    uint8_t red, green, blue, flags;
  };
  uint16_t version = 0;
  std::vector<Entry> entries;
  bool IsEmpty() const { return entries.empty(); }
};

class CDIBitmap {
 public:
  // Picture <id> of the program's resources. 1 loaded, 0 when it is missing or not a picture we
  // can read; the previous picture is released either way. Its twice-as-fine drawing
  // (<id>@2x) is taken along when the resources have it.
  int LoadFromResource(int id);
  // One of the dialog icons, which are pictures in the same form.
  int LoadIconResource(int id);
  // A BMP file's bytes (with its 14-byte file header).
  int LoadFromFileBytes(const QByteArray& file);
  // A packed bitmap without file header, as the resources hold it.
  int LoadFromPackedBytes(const QByteArray& packed);

  // 1 released, 0 when nothing was loaded.
  int Free();
  bool IsLoaded() const { return !block_.isEmpty(); }

  // Width and height from the header; 0, 0 when nothing is loaded.
  QSize GetSize() const;
  int BitsPerPixel() const { return bitsPerPixel_; }
  // Colour-table entries (colours used, or the full table of the depth).
  int ColourCount() const { return colourCount_; }
  // Offset of the first pixel row within the packed bytes.
  int PixelOffset() const { return pixelOffset_; }
  const QByteArray& Bytes() const { return block_; }

  // Nonzero when the palette was built; 0 when nothing is loaded or there is no colour table.
  int CreatePalette(CPalette& palette) const;

  // Paints the source rectangle (whole picture when null) into dest: a 1:1 copy when both have
  // the same size, else scaled by dropping or repeating rows and columns. Returns the number of
  // source rows drawn, 0 when nothing is loaded. Sizes and places are those of the 1x picture;
  // on a device whose pixel ratio is above 1 the 2x drawing fills them, when there is one.
  int Paint(QPainter& painter, const QRect& dest, const CPalette* palette = nullptr,
            const QRect* source = nullptr) const;

  // The picture as an image, top row first; null when nothing is loaded.
  const QImage& Image() const;
  // The 2x drawing (twice the width and height, device pixel ratio 2); null when there is none.
  const QImage& HiResImage() const { return hiRes_; }
  // The picture for a device of this pixel ratio: the 2x drawing above 1 when there is one.
  QPixmap PixmapFor(qreal devicePixelRatio) const;

 private:
  int Parse();
  void LoadHiRes(const QString& path);

  QByteArray block_;
  int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  bool coreHeader_ = false, topDown_ = false;
  int colourCount_ = 0, pixelOffset_ = 0;
  mutable QImage image_;
  QImage hiRes_;
};

// Loads a resource picture or, failing that, says so the way a missing resource must: the caller
// cannot go on (the dialog does not open).
bool LoadPictureOrFail(CDIBitmap& picture, int id);
