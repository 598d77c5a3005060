/*
 * Builds small bitmaps byte by byte, loads them through CDIBitmap and checks sizes, colours,
 * palette and painting, then does the same for the program's own pictures. TableColour serves both
 * the writing of colour tables and the expectations, so the index stored for a pixel tells which
 * colour must come out. Painting goes onto surfaces filled with a colour of their own, which makes
 * untouched pixels recognisable. The later tests compare the normal pictures with their drawings
 * at twice the size.
 */
#include "DIBitmap.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Low byte first, as bitmap headers store numbers: 300 becomes 2C 01.
void Put16(QByteArray& b, int v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, int64_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// The 40-byte info header with one plane and no compression, for which the image size may stay 0.
// A positive height means the rows follow bottom first. A `used` of 0 stands for the full table of
// the bit depth.
QByteArray InfoHeader(int w, int h, int bits, int used) {
  QByteArray b;
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, used);
  Put32(b, 0);
  return b;
}

// Colour i of a test table: red i*10, green 255-i, blue i.
QRgb TableColour(int i) { return qRgb(i * 10 % 256, 255 - i, i); }

// Entries are stored blue, green, red, with a fourth zero byte unless the core header is used.
// Entry 7 is therefore 07 F8 46, followed by 00 in the longer form.
void AppendTable(QByteArray& b, int count, bool core) {
  for (int i = 0; i < count; ++i) {
    b.append(char(qBlue(TableColour(i))));
    b.append(char(qGreen(TableColour(i))));
    b.append(char(qRed(TableColour(i))));
    if (!core) b.append(char(0));
  }
}

// A 3 × 2 picture of 8 bits whose rows are stored bottom first: top row 1 2 3, bottom row 4 5 6.
QByteArray EightBitPicture(int used) {
  QByteArray b = InfoHeader(3, 2, 8, used);
  AppendTable(b, used == 0 ? 256 : used, false);
  // Rows are padded to a multiple of 4 bytes, so three pixels take one filler byte. The explicit
  // length is needed because the filler is a zero, at which a plain C string would end.
  b.append(QByteArray("\x04\x05\x06\x00", 4));
  b.append(QByteArray("\x01\x02\x03\x00", 4));
  return b;
}

QImage Render(const CDIBitmap& picture, QSize canvas, QRect dest, const QRect* source = nullptr,
              int* result = nullptr) {
  QImage image(canvas, QImage::Format_RGB32);
  // No entry of TableColour has this colour, so finding it later means that nothing was painted
  // there.
  image.fill(qRgb(1, 2, 3));
  QPainter p(&image);
  int r = picture.Paint(p, dest, nullptr, source);
  if (result) *result = r;
  return image;
}

TEST(DIBitmapTest, CoreHeaderGivesSixteenBitSizesAndThreeByteColours) {
  QByteArray b;
  // A header size of 12 marks the core form: width, height, planes and bits follow as 16-bit
  // numbers, and there is no field for the colours used.
  Put32(b, 12);
  Put16(b, 4);
  Put16(b, 2);
  Put16(b, 1);
  Put16(b, 4);
  AppendTable(b, 16, true);
  b.append(QByteArray("\x89\xAB\x00\x00", 4));  // bottom row: 8 9 10 11
  b.append(QByteArray("\x01\x23\x00\x00", 4));  // top row: 0 1 2 3
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromPackedBytes(b), 1);
  EXPECT_EQ(picture.GetSize(), QSize(4, 2));
  EXPECT_EQ(picture.ColourCount(), 16);
  // Three bytes per entry put the pixels at 60. Counting four would give 76 and read past the
  // first row.
  EXPECT_EQ(picture.PixelOffset(), 12 + 16 * 3);
  const QImage& image = picture.Image();
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(image.pixel(x, 0), TableColour(x)) << x;
    EXPECT_EQ(image.pixel(x, 1), TableColour(8 + x)) << x;
  }
}

TEST(DIBitmapTest, ColoursUsedSetsTheTableLengthAndWherePixelsStart) {
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(20)), 1);
  EXPECT_EQ(picture.ColourCount(), 20);
  // The pixels start at 120 here and at 1064 with the full table below. A wrong table length would
  // therefore show up as wrong colours too.
  EXPECT_EQ(picture.PixelOffset(), 40 + 20 * 4);
  EXPECT_EQ(picture.Image().pixel(0, 0), TableColour(1));
  EXPECT_EQ(picture.Image().pixel(2, 1), TableColour(6));

  // Loads over the picture already held, so the count and offset must be replaced along with the
  // pixels.
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(0)), 1);
  EXPECT_EQ(picture.ColourCount(), 256);
  EXPECT_EQ(picture.PixelOffset(), 40 + 256 * 4);
  EXPECT_EQ(picture.Image().pixel(1, 0), TableColour(2));
}

TEST(DIBitmapTest, OneBitRowsReadFromTheHighestBit) {
  QByteArray b = InfoHeader(10, 1, 1, 0);
  AppendTable(b, 2, false);
  b.append(QByteArray("\xA0\x40\x00\x00", 4));  // 1010 0000 01..
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromPackedBytes(b), 1);
  EXPECT_EQ(picture.ColourCount(), 2);
  // A0 sets pixels 0 and 2. Pixels 8 and 9 come from the top two bits of the second byte, 40,
  // which sets only pixel 9.
  const int expected[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(picture.Image().pixel(x, 0), TableColour(expected[x])) << x;
}

TEST(DIBitmapTest, DamagedOrForeignDataIsRefusedAndLeavesNothingLoaded) {
  CDIBitmap picture;
  // Gives the first damaged case something to lose: a failed load must also drop the picture held
  // before. The later cases start from an empty object.
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(20)), 1);
  const QByteArray whole = EightBitPicture(20);
  // The third case announces a header of 32 bytes, which is neither of the two sizes used above,
  // 12 and 40.
  const QByteArray cases[] = {
      whole.left(whole.size() - 1),                      // last row cut short
      InfoHeader(3, 2, 8, 300) + QByteArray(2000, '\0'),  // more colours than a table may hold
      QByteArray("\x20\x00\x00\x00 not a header", 17),
      QByteArray(),
  };
  for (const QByteArray& bytes : cases) {
    EXPECT_EQ(picture.LoadFromPackedBytes(bytes), 0);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.GetSize(), QSize(0, 0));
  }
  EXPECT_EQ(picture.LoadFromResource(9999), 0);
  EXPECT_EQ(picture.Free(), 0);
}

TEST(DIBitmapTest, PaletteHasOneEntryPerTableColourAndNeedsATable) {
  CDIBitmap picture;
  CPalette palette;
  EXPECT_EQ(picture.CreatePalette(palette), 0);
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(20)), 1);
  ASSERT_NE(picture.CreatePalette(palette), 0);
  // The version number that Windows logical palettes carry.
  EXPECT_EQ(palette.version, 0x300);
  ASSERT_EQ(palette.entries.size(), 20u);
  EXPECT_EQ(palette.entries[7].red, qRed(TableColour(7)));
  EXPECT_EQ(palette.entries[7].green, qGreen(TableColour(7)));
  EXPECT_EQ(palette.entries[7].blue, qBlue(TableColour(7)));
  EXPECT_EQ(palette.entries[7].flags, 0);

  // With 24 bits the pixel holds its colour itself, so there is no table to make a palette from.
  // Its three bytes are padded to four.
  QByteArray trueColour = InfoHeader(1, 1, 24, 0);
  trueColour.append(QByteArray("\x10\x20\x30\x00", 4));
  ASSERT_EQ(picture.LoadFromPackedBytes(trueColour), 1);
  CPalette none;
  EXPECT_EQ(picture.CreatePalette(none), 0);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(DIBitmapTest, PaintCopiesOneToOneOrScalesWhenTheSizesDiffer) {
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(20)), 1);
  int result = 0;
  QImage same = Render(picture, QSize(5, 4), QRect(1, 1, 3, 2), nullptr, &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(same.pixel(1, 1), TableColour(1));
  // The destination starts at 1, 1, so the picture's bottom right pixel 2, 1 lands at 3, 2. Column
  // 4 is the first one outside.
  EXPECT_EQ(same.pixel(3, 2), TableColour(6));
  EXPECT_EQ(same.pixel(4, 1), qRgb(1, 2, 3));

  // One pixel narrower: one column is dropped, none is blended.
  QImage narrower = Render(picture, QSize(5, 4), QRect(0, 0, 2, 2));
  // Which column is dropped is left open. A blended colour would match none of the three.
  const QRgb allowed[] = {TableColour(1), TableColour(2), TableColour(3)};
  for (int x = 0; x < 2; ++x)
    EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), narrower.pixel(x, 0)), std::end(allowed)) << x;
  EXPECT_EQ(narrower.pixel(2, 0), qRgb(1, 2, 3));

  // A source rectangle counts rows from the top of the picture.
  const QRect bottomRight(1, 1, 2, 1);
  // Row 1 from the top holds 4 5 6, so columns 1 and 2 give 5 and 6. Counted in stored order,
  // bottom first, the same rectangle would give 2 and 3.
  QImage part = Render(picture, QSize(3, 3), QRect(0, 0, 2, 1), &bottomRight);
  EXPECT_EQ(part.pixel(0, 0), TableColour(5));
  EXPECT_EQ(part.pixel(1, 0), TableColour(6));
}

TEST(DIBitmapTest, PaintingNothingLoadedDrawsNothing) {
  CDIBitmap picture;
  // Starts at -1 so that the 0 checked below must have come from Paint.
  int result = -1;
  QImage image = Render(picture, QSize(4, 4), QRect(0, 0, 4, 4), nullptr, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(image.pixel(2, 2), qRgb(1, 2, 3));
}

TEST(DIBitmapTest, EveryProgramPictureHasTheSizeAndDepthOfItsId) {
  struct Expected {
    int id, width, height, bits;
  };
  const Expected table[] = {
      {109, 342, 342, 8}, {113, 328, 290, 4}, {114, 638, 305, 8}, {123, 638, 305, 8}, {127, 328, 290, 8},
      {128, 37, 37, 8},   {129, 37, 37, 8},   {130, 37, 37, 8},   {131, 37, 37, 8},   {132, 37, 37, 8},
      {133, 37, 37, 8},   {134, 37, 37, 8},   {135, 37, 37, 8},   {136, 260, 30, 4},  {137, 328, 370, 8},
      {152, 32, 32, 4},   {153, 32, 32, 4},   {154, 148, 17, 8},  {157, 328, 400, 8},
  };
  for (const Expected& e : table) {
    CDIBitmap picture;
    ASSERT_EQ(picture.LoadFromResource(e.id), 1) << e.id;
    EXPECT_EQ(picture.GetSize(), QSize(e.width, e.height)) << e.id;
    EXPECT_EQ(picture.BitsPerPixel(), e.bits) << e.id;
  }
  for (int icon : {115, 117, 118, 121, 122, 142, 144}) {
    CDIBitmap picture;
    EXPECT_EQ(picture.LoadIconResource(icon), 1) << icon;
  }
}

// The same ids as in the test above, which keeps its own table, so a new picture or icon has to be
// entered in both places.
const int kPictureIds[] = {109, 113, 114, 123, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 152, 153, 154, 157};
const int kIconIds[] = {115, 117, 118, 121, 122, 142, 144};

TEST(DIBitmapTest, EveryPictureAndIconHasADrawingAtTwiceTheSize) {
  for (int id : kPictureIds) {
    CDIBitmap picture;
    ASSERT_EQ(picture.LoadFromResource(id), 1) << id;
    EXPECT_EQ(picture.HiResImage().size(), picture.GetSize() * 2) << id;
    // The ratio makes Qt treat the drawing as having the normal picture's size, with twice the
    // pixels in each direction.
    EXPECT_EQ(picture.HiResImage().devicePixelRatio(), 2.0) << id;
  }
  for (int id : kIconIds) {
    CDIBitmap icon;
    ASSERT_EQ(icon.LoadIconResource(id), 1) << id;
    EXPECT_EQ(icon.HiResImage().size(), QSize(64, 64)) << id;
  }
}

// An enlargement of the 1x picture would have every aligned 2 x 2 block in one colour.
int BlocksOfMoreThanOneColour(const QImage& image) {
  int blocks = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb c = image.pixel(x, y);
      // Adds 1 when any of the other three pixels differs from the top left one. An odd last row
      // or column is not counted.
      blocks += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
    }
  return blocks;
}

TEST(DIBitmapTest, TextAndCurvesOfTheTwiceSizeDrawingAreDrawnAtThatResolution) {
  for (int id : {109, 127, 128, 137, 157}) {
    CDIBitmap picture;
    ASSERT_EQ(picture.LoadFromResource(id), 1);
    // Each pixel of the normal picture corresponds to one 2 by 2 block, so this is also the number
    // of blocks. More than 2 percent must be mixed: for a picture of 37 by 37 that is 1369 blocks
    // and a limit of 27.
    const int blocks = (picture.GetSize().width() * picture.GetSize().height());
    EXPECT_GT(BlocksOfMoreThanOneColour(picture.HiResImage()), blocks / 50) << id;
  }
  for (int id : {117, 142, 144}) {
    CDIBitmap icon;
    ASSERT_EQ(icon.LoadIconResource(id), 1);
    EXPECT_GT(BlocksOfMoreThanOneColour(icon.HiResImage()), 20) << id;
  }
}

// What Paint leaves on a surface of the given device pixel ratio, in that surface's pixels.
QImage PaintedAt(const CDIBitmap& picture, qreal ratio, const QRect& dest, const QRect* source = nullptr) {
  // Only the size of dest counts, since painting starts at 0, 0. A 3 by 2 destination at ratio 2
  // gives a surface of 6 by 4 pixels.
  QImage surface(dest.size() * ratio, QImage::Format_RGB32);
  surface.setDevicePixelRatio(ratio);
  surface.fill(Qt::magenta);
  QPainter painter(&surface);
  picture.Paint(painter, QRect(QPoint(0, 0), dest.size()), nullptr, source);
  painter.end();
  return surface;
}

QImage Plain(QImage image) {
  // Images in different formats do not compare equal, so both sides of a comparison are brought to
  // the same ratio and format first.
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST(DIBitmapTest, PaintUsesTheTwiceSizeDrawingOnlyOnSurfacesOfAHigherPixelRatio) {
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromResource(127), 1);
  const QRect whole(QPoint(0, 0), picture.GetSize());
  EXPECT_EQ(Plain(PaintedAt(picture, 1, whole)), Plain(picture.Image()));
  EXPECT_EQ(Plain(PaintedAt(picture, 2, whole)), Plain(picture.HiResImage()));

  const QRect part(20, 9, 100, 30);
  // The source rectangle is given in pixels of the normal picture. At ratio 2 it is doubled, so
  // 20, 9, 100, 30 must match 40, 18, 200, 60 of the large drawing.
  EXPECT_EQ(Plain(PaintedAt(picture, 2, part, &part)), Plain(picture.HiResImage().copy(40, 18, 200, 60)));
  EXPECT_EQ(Plain(PaintedAt(picture, 1, part, &part)), Plain(picture.Image().copy(part)));
}

TEST(DIBitmapTest, APictureWithoutATwiceSizeDrawingIsEnlargedOnAHigherPixelRatio) {
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromPackedBytes(EightBitPicture(0)), 1);
  EXPECT_TRUE(picture.HiResImage().isNull());
  const QImage painted = Plain(PaintedAt(picture, 2, QRect(0, 0, 3, 2)));
  ASSERT_EQ(painted.size(), QSize(6, 4));
  // Each source pixel must fill a 2 by 2 block unblended. At x 5, y 2 the index is 1 + 2 + 3 = 6,
  // the bottom right pixel.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(painted.pixel(x, y), TableColour(1 + x / 2 + 3 * (y / 2))) << x << "," << y;
}

}  // namespace
