// Draws every picture and icon of the desktop program and writes them as palette BMP files, so
// that the artwork can be changed here and redrawn instead of being edited by hand.
//
//   lumodesk-draw-pictures <resources folder> <version>
//
// writes <folder>/bitmaps/<id>.bmp, <folder>/icons/<id>.bmp and, drawn by the same code at twice
// the scale for screens of device pixel ratio 2, <id>@2x.bmp beside each; and the program icon:
// <folder>/lumodesk.png (128 pixels, the window's icon), <folder>/appicon/<n>x<n>/lumodesk.png for
// the desktop's icon theme and <folder>/appicon/lumodesk.svg.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

#include "BmpWriter.h"

namespace {

// The panel's colours, shared by every picture so the windows look like one device.
const QColor kPanelTop(0x33, 0x37, 0x3f);
const QColor kPanelBottom(0x1c, 0x1f, 0x24);
// The canvas fill under most backgrounds. Where Panel follows, its gradient covers this colour;
// ListViewerBackground and ModeBadge leave it visible.
const QColor kPanelFlat(0x26, 0x2a, 0x30);
const QColor kWell(0x10, 0x12, 0x15);
const QColor kAccent(0x26, 0xc6, 0xda);
const QColor kAmber(0xf2, 0xa9, 0x3b);
const QColor kLabel(0xe9, 0xec, 0xef);
const QColor kSubLabel(0x8e, 0x98, 0xa3);
// The BMP files carry no transparency, so the soft edges of an icon are blended into this grey for
// good. On a surface of another colour the icon would show a square and a fringe.
const QColor kDialogGrey(192, 192, 192);

// Every picture is drawn in the 1x pixel coordinates; at scale 2 the canvas has twice the pixels and
// its device pixel ratio makes the painter draw the same shapes and text at that resolution.
int g_scale = 1;

// Takes 1x sizes: Canvas(37, 37) at scale 2 has 74 by 74 pixels, and a painter on it still works
// in 0 to 37. The ratio is set here, before the caller opens its painter. g_scale is read at the
// moment of the call, so it must be set before a picture is drawn.
QImage Canvas(int w, int h, QColor fill) {
  QImage image(w * g_scale, h * g_scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(g_scale);
  image.fill(fill);
  return image;
}

// Sizes are in pixels of the 1x drawing, not points, so the text does not depend on a screen's
// resolution and grows with the canvas at scale 2. A spacing of 0 leaves the font's own letter
// spacing.
QFont Font(int pixelSize, bool bold = false, double spacing = 0, bool mono = false) {
  QFont font(mono ? "DejaVu Sans Mono" : "DejaVu Sans");
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

// Leaves its font and pen on the painter. A caller that draws outlines afterwards must set its own
// pen again, or they come out in the text colour.
void Text(QPainter& p, QRectF box, const QString& text, const QFont& font, QColor colour,
          int flags = Qt::AlignLeft | Qt::AlignTop) {
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, flags, text);
}

// Brushed metal: a vertical gradient with faint horizontal grain, the same on every run.
void Panel(QPainter& p, QRectF r, bool grain = true) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, kPanelTop);
  g.setColorAt(1, kPanelBottom);
  p.fillRect(r, g);
  if (grain) {
    // A fixed seed makes the grain repeatable, so redrawing unchanged artwork gives the same rows.
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
    uint32_t seed = 12345;
    for (int y = int(r.top()); y < int(r.bottom()); ++y) {
      seed = seed * 1103515245u + 12345u;
      // Takes the upper half of the seed, since the low bits of such a generator repeat after few
      // steps. The result runs from -3 to 3: 3 becomes white at alpha 9, -3 becomes black at alpha
      // 12, and 0 leaves the row as it is.
      int shade = int((seed >> 16) % 7) - 3;
      QColor c = shade >= 0 ? QColor(255, 255, 255, shade * 3) : QColor(0, 0, 0, -shade * 4);
      p.fillRect(QRectF(r.left(), y, r.width(), 1), c);
    }
  }
  // The light top edge and dark bottom edge come after the grain so that it does not tint them.
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(0x55, 0x5b, 0x66));
  p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), QColor(0x0b, 0x0c, 0x0e));
}

// The gradient's centre sits one pixel up and left of the screw's, which puts the highlight there.
// c is the centre of the head, whose radius is 3.6. The pen and brush stay changed afterwards.
void Screw(QPainter& p, QPointF c) {
  QRadialGradient g(c + QPointF(-1, -1), 4.5);
  g.setColorAt(0, QColor(0x9a, 0xa1, 0xab));
  g.setColorAt(1, QColor(0x3d, 0x42, 0x49));
  p.setPen(QPen(QColor(0x0d, 0x0e, 0x10), 0.8));
  p.setBrush(g);
  p.drawEllipse(c, 3.6, 3.6);
  p.setPen(QPen(QColor(0x22, 0x25, 0x2a), 1.2));
  p.drawLine(c + QPointF(-2.2, 1.4), c + QPointF(2.2, -1.4));
}

// w and h are the 1x size of the canvas; the screw centres lie 7.5 pixels in from its edges.
// Pictures that want fewer screws call Screw directly.
void Screws(QPainter& p, int w, int h) {
  Screw(p, QPointF(7.5, 7.5));
  Screw(p, QPointF(w - 7.5, 7.5));
  Screw(p, QPointF(7.5, h - 7.5));
  Screw(p, QPointF(w - 7.5, h - 7.5));
}

// A recessed area: dark floor, shadow on the upper and left edges, light on the lower and right.
void Well(QPainter& p, QRectF r, QColor floor = kWell) {
  p.fillRect(r, floor);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(0, 0, 0));
  p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), QColor(0, 0, 0));
  // The two light lines lie just outside r, because right() and bottom() of a QRectF are left plus
  // width and top plus height. A well at x 3 with width 321 has its floor up to 324 and its light
  // line in column 324, so leave one more pixel free there.
  p.fillRect(QRectF(r.left(), r.bottom(), r.width() + 1, 1), QColor(0x4b, 0x51, 0x5b));
  p.fillRect(QRectF(r.right(), r.top(), 1, r.height() + 1), QColor(0x4b, 0x51, 0x5b));
}

// The light frame round the free-memory display; the text starts left of the display itself.
void LcdBezel(QPainter& p) {
  // The frame is 168 by 25 around a display picture of 148 by 17, which leaves 20 pixels across
  // and 8 down. Position and size are fixed here, so the two backgrounds that call this share
  // them. The pale brush stays set on the painter.
  QRectF bezel(33, 18, 168, 25);
  p.setPen(QPen(QColor(0x0b, 0x0c, 0x0e), 1));
  p.setBrush(QColor(0xa7, 0xc2, 0xb8));
  p.drawRoundedRect(bezel, 3, 3);
  p.fillRect(QRectF(34, 19, 166, 1), QColor(0xc8, 0xdd, 0xd5));
}

// Takes two rows, a dark one at y and a light one below it, which reads as an engraved groove.
// Both are translucent, so they suit the gradient panel as well as a flat fill.
void Divider(QPainter& p, double y, double x0, double x1) {
  p.fillRect(QRectF(x0, y, x1 - x0, 1), QColor(0, 0, 0, 170));
  p.fillRect(QRectF(x0, y + 1, x1 - x0, 1), QColor(255, 255, 255, 28));
}

// Round caps and joins let strokes that are drawn separately, such as the three of an arrow, meet
// without notches.
QPen GlyphPen(QColor c, double width = 2.2) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws with the pen the caller has set; head is the length of the two barbs. from and to must
// differ, because a line without length has no direction to turn the barbs from.
void Arrow(QPainter& p, QPointF from, QPointF to, double head) {
  p.drawLine(from, to);
  // The line runs from the tip back to the tail. Changing its length or angle keeps its first
  // point, so both barbs start at the tip and lean 40 degrees to either side of the shaft.
  QLineF line(to, from);
  QLineF left = line, right = line;
  left.setLength(head);
  right.setLength(head);
  left.setAngle(line.angle() + 40);
  right.setAngle(line.angle() - 40);
  p.drawLine(left);
  p.drawLine(right);
}

void Tray(QPainter& p, double x0, double x1, double top, double bottom) {
  QPainterPath path;
  path.moveTo(x0, top);
  path.lineTo(x0, bottom);
  path.lineTo(x1, bottom);
  path.lineTo(x1, top);
  // Without this a brush left by earlier drawing would fill the open shape, as filling a path
  // closes it implicitly.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// head is the centre of the note head and scale multiplies every offset. With head at (12.5, 24.5)
// and scale 1 the stem runs from (15.6, 23.5) up to (15.6, 10.5). The note's own pen and an empty
// brush remain set on return.
void EighthNote(QPainter& p, QPointF head, double scale, QColor c) {
  // Saved and restored so that the tilt applies to the head alone; the stem and flag are placed in
  // the untilted coordinates.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.translate(head);
  p.rotate(-22);
  p.drawEllipse(QPointF(0, 0), 3.6 * scale, 2.6 * scale);
  p.restore();
  p.setPen(GlyphPen(c, 1.6 * scale));
  QPointF stemBottom = head + QPointF(3.1 * scale, -1.0 * scale);
  QPointF stemTop = stemBottom + QPointF(0, -13 * scale);
  p.drawLine(stemBottom, stemTop);
  QPainterPath flag;
  flag.moveTo(stemTop);
  flag.cubicTo(stemTop + QPointF(1 * scale, 4 * scale), stemTop + QPointF(6 * scale, 4 * scale),
               stemTop + QPointF(5 * scale, 9 * scale));
  p.setBrush(Qt::NoBrush);
  p.drawPath(flag);
}

// --- the five command keys -------------------------------------------------------------

enum class KeyGlyph { Control, Save, Send, Convert };

// Coordinates are those of the 37 by 37 key face. Save and Send share one tray and differ in the
// arrow's direction: down into it for Save, up out of it for Send.
void DrawGlyph(QPainter& p, KeyGlyph glyph, QColor c) {
  p.setPen(GlyphPen(c));
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case KeyGlyph::Save:
      Arrow(p, QPointF(18.5, 9), QPointF(18.5, 22), 5.5);
      Tray(p, 10, 27, 21, 28);
      break;
    case KeyGlyph::Send:
      Arrow(p, QPointF(18.5, 23), QPointF(18.5, 9.5), 5.5);
      Tray(p, 10, 27, 21, 28);
      break;
    case KeyGlyph::Convert:
      EighthNote(p, QPointF(12.5, 24.5), 1.0, c);
      // EighthNote has left its own pen of width 1.6, so the arrow needs its pen set here.
      p.setPen(GlyphPen(c, 1.8));
      Arrow(p, QPointF(21, 19), QPointF(29.5, 19), 3.5);
      break;
    case KeyGlyph::Control: {
      const double xs[3] = {11.5, 18.5, 25.5};
      const double knobs[3] = {14, 23, 18};
      for (int i = 0; i < 3; ++i) {
        // The pen changes twice per slider: the track is a stroke, while the knob is a filled
        // shape that an outline would enlarge. knobs holds the centre heights, so 14 gives a knob
        // from 12 to 16.
        p.setPen(GlyphPen(c, 1.4));
        p.drawLine(QPointF(xs[i], 9), QPointF(xs[i], 28));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(xs[i] - 3.5, knobs[i] - 2, 7, 4), 1, 1);
      }
      break;
    }
  }
}

// Draws one key in either state from the same geometry. Pressed swaps the light and dark ends of
// the gradient, drops the highlight on the upper edge, lights the lamp and shifts the glyph, so
// the face seems to sink.
QImage Key(KeyGlyph glyph, bool pressed) {
  QImage image = Canvas(37, 37, kWell);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF face(1, 1, 35, 35);
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  if (pressed) {
    g.setColorAt(0, QColor(0x2b, 0x30, 0x37));
    g.setColorAt(1, QColor(0x3b, 0x41, 0x4a));
  } else {
    g.setColorAt(0, QColor(0x63, 0x6b, 0x77));
    g.setColorAt(1, QColor(0x3a, 0x40, 0x49));
  }
  p.setPen(QPen(QColor(0x05, 0x06, 0x07), 1));
  p.setBrush(g);
  // The half-pixel inset centres the one-pixel outline on whole pixels: the edge at 1.5 covers 1
  // to 2. Without it the line would be smeared over two columns.
  p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  if (!pressed) {
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(6, 2.5), QPointF(31, 2.5));
  }
  // The key's lamp lights while it is held.
  p.setPen(Qt::NoPen);
  if (pressed) {
    QRadialGradient glow(QPointF(18.5, 5.5), 7);
    glow.setColorAt(0, QColor(0x6f, 0xf3, 0xff, 200));
    glow.setColorAt(1, QColor(0x6f, 0xf3, 0xff, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(18.5, 5.5), 7, 4);
  }
  p.setBrush(pressed ? QColor(0x8c, 0xf6, 0xff) : QColor(0x1d, 0x3a, 0x3e));
  p.drawRoundedRect(QRectF(14.5, 4.5, 8, 2), 1, 1);
  // Moves the glyph by one pixel down and right. It must follow the lamp and the face, which stay
  // in place.
  if (pressed) p.translate(1, 1);
  DrawGlyph(p, glyph, pressed ? QColor(0xb8, 0xf6, 0xfc) : QColor(0xf2, 0xf4, 0xf6));
  return image;
}

// --- name plate, display and mode badges -------------------------------------------------

QImage NamePlate() {
  // Built from flat fills without antialiasing, giving six colours in all. That is within the
  // sixteen of the 4-bit file, so MedianCut keeps them exactly. A gradient or soft text here would
  // end that.
  QImage image = Canvas(260, 30, QColor(0x0b, 0x0e, 0x11));
  QPainter p(&image);
  p.fillRect(QRect(0, 0, 260, 1), QColor(0x3a, 0x43, 0x4c));
  p.fillRect(QRect(0, 0, 1, 30), QColor(0x3a, 0x43, 0x4c));
  p.fillRect(QRect(0, 29, 260, 1), QColor(0x55, 0x5f, 0x69));
  p.fillRect(QRect(259, 0, 1, 30), QColor(0x55, 0x5f, 0x69));
  p.fillRect(QRect(1, 15, 258, 1), QColor(0x16, 0x1b, 0x20));
  p.fillRect(QRect(246, 5, 8, 2), kAccent.darker(170));
  p.fillRect(QRect(246, 9, 8, 2), kAccent.darker(240));
  return image;
}

QImage FreeMemoryDisplay() {
  QImage image = Canvas(148, 17, QColor(0xc6, 0xe4, 0xd9));
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, 17);
  g.setColorAt(0, QColor(0xb4, 0xd6, 0xca));
  g.setColorAt(1, QColor(0xd2, 0xeb, 0xe2));
  p.fillRect(QRect(0, 0, 148, 17), g);
  // Faint vertical lines three pixels apart suggest the display's cells. The last falls at x 147,
  // the final column. The darker top and left edges are drawn afterwards and cover them.
  for (int x = 0; x < 148; x += 3) p.fillRect(QRect(x, 0, 1, 17), QColor(0, 60, 50, 10));
  p.fillRect(QRect(0, 0, 148, 1), QColor(0x5d, 0x77, 0x6f));
  p.fillRect(QRect(0, 0, 1, 17), QColor(0x5d, 0x77, 0x6f));
  return image;
}

// The flag picks both tint and symbol: accent colour with notes for songs, amber with a step grid
// for patterns. Antialiasing adds shades between the few flat colours, and the 4-bit file brings
// them down to at most sixteen.
QImage ModeBadge(bool songs) {
  QImage image = Canvas(32, 32, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QColor tint = songs ? kAccent : kAmber;
  p.setPen(QPen(tint, 1.5));
  p.setBrush(QColor(0x0b, 0x0e, 0x11));
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
  if (songs) {
    // Two beamed notes.
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QPointF(10.5, 22.5), 3.4, 2.6);
    p.drawEllipse(QPointF(21.5, 20.5), 3.4, 2.6);
    p.setPen(GlyphPen(tint, 1.8));
    p.drawLine(QPointF(13.5, 22), QPointF(13.5, 9.5));
    p.drawLine(QPointF(24.5, 20), QPointF(24.5, 7.5));
    // The thicker beam is drawn last, over the tops of both stems, and ends at the same two
    // points.
    p.setPen(GlyphPen(tint, 3.2));
    p.drawLine(QPointF(13.5, 9.5), QPointF(24.5, 7.5));
  } else {
    // A step grid: a drum pattern.
    const bool lit[3][4] = {{true, false, true, false}, {false, true, false, true}, {true, true, false, true}};
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) {
        p.setBrush(lit[r][c] ? tint : QColor(0x3a, 0x33, 0x28));
        // Steps are 5.5 wide and 6 high in pitch, so the grid spans 6 to 26.5 across and 8 to 24.5
        // down, inside the frame.
        p.drawRoundedRect(QRectF(6 + c * 5.5, 8 + r * 6, 4, 4.5), 1, 1);
      }
  }
  return image;
}

// --- backgrounds ------------------------------------------------------------------------

void KeyLabel(QPainter& p, int x, int y, const QString& title, const QString& line) {
  // x is the left edge of the text, while y is the top of the key beside it; the offsets 4 and 20
  // place the two lines against the key's height.
  Text(p, QRectF(x, y + 4, 110, 16), title, Font(11, true, 0.6), kLabel);
  Text(p, QRectF(x, y + 20, 110, 14), line, Font(9), kSubLabel);
}

// x and y are the key's own corner. The 42-pixel floor leaves 3 pixels above and left of a
// 37-pixel key and 2 pixels below and right of it, before the light edge.
void KeyWell(QPainter& p, int x, int y) { Well(p, QRectF(x - 3, y - 3, 42, 42)); }

void MidiJack(QPainter& p, QPointF c, const QString& label) {
  p.setPen(QPen(QColor(0x08, 0x09, 0x0a), 1));
  QRadialGradient ring(c, 11);
  // The dark disc drawn next has radius 8 of 11, about 0.73, so the part of the gradient left
  // showing begins close to this stop.
  ring.setColorAt(0.75, QColor(0x8d, 0x94, 0x9e));
  ring.setColorAt(1, QColor(0x4a, 0x50, 0x58));
  p.setBrush(ring);
  p.drawEllipse(c, 11, 11);
  p.setBrush(QColor(0x0d, 0x0f, 0x11));
  p.drawEllipse(c, 8, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6b, 0x72, 0x7b));
  for (int i = 0; i < 5; ++i) {
    // Angles run 200, 235, 270, 305 and 340 degrees. The minus before the sine is needed because y
    // grows downwards; it places the five pins in an arc symmetric about the lowest point, all
    // below the jack's centre.
    double a = (200 + i * 35) * M_PI / 180.0;
    p.drawEllipse(c + QPointF(5 * std::cos(a), -5 * std::sin(a)), 1.1, 1.1);
  }
  Text(p, QRectF(c.x() - 30, c.y() + 13, 60, 12), label, Font(8, true, 0.5), kSubLabel, Qt::AlignHCenter | Qt::AlignTop);
}

QImage MainBackground() {
  QImage image = Canvas(328, 290, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Panel(p, QRectF(0, 0, 328, 290));
  Screws(p, 328, 290);

  Text(p, QRectF(20, 9, 290, 24), "LUMO DATA DESK", Font(19, true, 1.5), kLabel);
  Text(p, QRectF(21, 33, 290, 12), "DATA MANAGER FOR THE LUMO8 SEQUENCER", Font(8, false, 0.9), kSubLabel);
  // Link lamp and its caption at the top right.
  p.setPen(Qt::NoPen);
  QRadialGradient lamp(QPointF(296, 20), 6);
  lamp.setColorAt(0, QColor(0x9c, 0xff, 0xb0));
  lamp.setColorAt(0.5, QColor(0x2e, 0xc2, 0x5a));
  lamp.setColorAt(1, QColor(0x2e, 0xc2, 0x5a, 0));
  p.setBrush(lamp);
  p.drawEllipse(QPointF(296, 20), 6, 6);
  Text(p, QRectF(276, 28, 40, 10), "MIDI", Font(7, true, 0.6), kSubLabel, Qt::AlignHCenter | Qt::AlignTop);
  // The accent colour is rebuilt from its parts to give it an alpha of 150, since kAccent itself
  // is opaque.
  p.fillRect(QRectF(12, 53, 304, 1), QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 150));
  Divider(p, 55, 12, 316);

  struct Key {
    int x, y;
    const char* title;
    const char* line;
  };
  // The well and the label both follow from a key's x and y, so moving a key here moves them
  // together. The label starts 45 pixels right of the key's corner, 8 past a 37-pixel key.
  const Key keys[] = {
      {17, 68, "SAVE DATA", "device \u2192 bulk file"},
      {17, 123, "SEND DATA", "bulk file \u2192 device"},
      {176, 68, "TO SMF", "song \u2192 MIDI file"},
      {176, 123, "SEND SMF", "MIDI file \u2192 song"},
      {17, 203, "CONTROL", "view and clear"},
  };
  for (const Key& k : keys) {
    KeyWell(p, k.x, k.y);
    KeyLabel(p, k.x + 45, k.y, k.title, k.line);
  }
  // KeyLabel has room for one line below the title, so the second line under CONTROL is placed by
  // hand: 62 is 17 + 45, and 235 is 12 below the first line at 223.
  Text(p, QRectF(62, 235, 110, 14), "songs, user styles", Font(9), kSubLabel);

  Divider(p, 176, 12, 316);
  Text(p, QRectF(17, 181, 150, 12), "DEVICE", Font(8, true, 1.2), kAccent.darker(115));
  Text(p, QRectF(176, 181, 150, 12), "PORTS", Font(8, true, 1.2), kAccent.darker(115));
  MidiJack(p, QPointF(205, 220), "IN");
  MidiJack(p, QPointF(260, 220), "OUT");

  Divider(p, 256, 12, 316);
  Text(p, QRectF(20, 263, 288, 12), "BULK FILES  \u00b7  STANDARD MIDI FILES  \u00b7  LUMO8", Font(8, false, 0.8),
       QColor(0x6b, 0x74, 0x7e), Qt::AlignHCenter | Qt::AlignTop);
  return image;
}

QImage ListViewerBackground() {
  // Sixteen colours: flat areas only, so nothing bands.
  QImage image = Canvas(328, 290, kPanelFlat);
  // Shape antialiasing stays off and there is no Panel, because main writes this picture with 4
  // bits per pixel. Only the text has soft edges, and its blended shades compete for the sixteen
  // palette entries.
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.fillRect(QRect(0, 0, 328, 1), QColor(0x55, 0x5b, 0x66));
  Well(p, QRectF(3, 46, 321, 208));
  Divider(p, 44, 4, 324);
  Text(p, QRectF(10, 258, 90, 14), "LUMO8", Font(12, true, 1.0), kAccent);
  Text(p, QRectF(10, 273, 90, 12), "SONGS \u00b7 STYLES", Font(7, false, 0.4), kSubLabel);
  return image;
}

// Both variants share the layout; songs changes the wording and the tint of the large caption.
// main calls it once for each and writes them under different numbers.
QImage ItemSendBackground(bool songs) {
  QImage image = Canvas(638, 305, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Panel(p, QRectF(0, 0, 638, 305));
  // The wells and the bar fill the width exactly: floor from 0 to 317, light edge in column 317,
  // bar in 318 and 319, second floor from 320 to 637, light edge in 637, the last of 638 columns.
  Well(p, QRectF(0, 46, 317, 208));
  Well(p, QRectF(320, 46, 317, 208));
  p.fillRect(QRectF(318, 0, 2, 256), QColor(0x0b, 0x0c, 0x0e));

  // Left: the bulk file (a page); right: the device (a small sequencer).
  p.setPen(QPen(kSubLabel, 1.4));
  p.setBrush(Qt::NoBrush);
  QPainterPath page;
  page.moveTo(14, 12);
  page.lineTo(28, 12);
  page.lineTo(35, 19);
  page.lineTo(35, 38);
  page.lineTo(14, 38);
  page.closeSubpath();
  p.drawPath(page);
  p.drawLine(QPointF(28, 12), QPointF(28, 19));
  p.drawLine(QPointF(28, 19), QPointF(35, 19));
  Text(p, QRectF(14, 24, 22, 10), "BLK", Font(7, true), kAccent, Qt::AlignHCenter | Qt::AlignTop);

  // The BLK caption has replaced the pen with the text's, so the arrow sets its own.
  p.setPen(GlyphPen(kAccent, 2.4));
  Arrow(p, QPointF(318, 25), QPointF(366, 25), 7);
  Text(p, QRectF(308, 30, 70, 12), "SEND", Font(8, true, 1.0), kSubLabel, Qt::AlignHCenter | Qt::AlignTop);

  Text(p, QRectF(8, 260, 250, 14), songs ? "BULK FILE SONG  \u2192  LUMO8 SONG" : "BULK FILE PATTERN  \u2192  LUMO8 PATTERN",
       Font(10, true, 0.6), kLabel);
  Text(p, QRectF(8, 276, 250, 12), songs ? "pick a song on each side, then send" : "pick a pattern on each side, then send",
       Font(8), kSubLabel);
  Text(p, QRectF(490, 262, 138, 20), songs ? "SONG" : "PATTERN", Font(15, true, 2.0), songs ? kAccent : kAmber,
       Qt::AlignRight | Qt::AlignTop);
  Screw(p, QPointF(630.5, 296.5));
  Screw(p, QPointF(488, 296.5));
  return image;
}

QImage ControlPanelBackground() {
  QImage image = Canvas(328, 370, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Panel(p, QRectF(0, 0, 328, 370));
  LcdBezel(p);
  Well(p, QRectF(3, 86, 321, 208));
  Divider(p, 327, 12, 200);
  Text(p, QRectF(14, 333, 190, 16), "LUMO8 CONTROL", Font(12, true, 1.4), kLabel);
  Text(p, QRectF(14, 350, 190, 12), "songs \u00b7 user styles \u00b7 free memory", Font(8), kSubLabel);
  // Two screws only, at opposite corners and 7.5 pixels in: 328 - 7.5 is 320.5 and 370 - 7.5 is
  // 362.5. A change of canvas size must be carried over by hand.
  Screw(p, QPointF(7.5, 7.5));
  Screw(p, QPointF(320.5, 362.5));
  return image;
}

QImage SmfSendBackground() {
  QImage image = Canvas(328, 400, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Panel(p, QRectF(0, 0, 328, 400));
  LcdBezel(p);
  // A MIDI file beside its name plate, a device slot beside the song plate.
  p.setPen(QPen(kSubLabel, 1.2));
  // LcdBezel leaves its pale brush behind, which would otherwise fill the page outline.
  p.setBrush(Qt::NoBrush);
  QPainterPath page;
  page.moveTo(16, 47);
  page.lineTo(28, 47);
  page.lineTo(34, 53);
  page.lineTo(34, 72);
  page.lineTo(16, 72);
  page.closeSubpath();
  p.drawPath(page);
  EighthNote(p, QPointF(22.5, 67), 0.7, kAccent);
  Text(p, QRectF(8, 89, 90, 14), "SEND TO SONG", Font(8, true, 0.8), kSubLabel);
  p.setPen(GlyphPen(kAccent, 1.8));
  Arrow(p, QPointF(24, 106), QPointF(24, 117), 4);
  EighthNote(p, QPointF(19, 143), 0.8, kAccent);
  Divider(p, 80, 8, 98);
  Well(p, QRectF(2, 153, 321, 208));
  Screw(p, QPointF(7.5, 7.5));
  Screw(p, QPointF(191, 382.5));
  return image;
}

// The device seen from above, for the About picture.
void Sequencer(QPainter& p, QRectF r) {
  // r sets the position and the outline, while the display, knobs and pads inside keep fixed
  // offsets from its corner. The last pad ends at 14 + 7 * 26 + 20 = 216, so r must be at least
  // that wide; the About picture passes 218.
  QLinearGradient body(r.topLeft(), r.bottomLeft());
  body.setColorAt(0, QColor(0x4a, 0x50, 0x59));
  body.setColorAt(1, QColor(0x24, 0x27, 0x2d));
  p.setPen(QPen(QColor(0x05, 0x06, 0x07), 1.2));
  p.setBrush(body);
  p.drawRoundedRect(r, 8, 8);
  QRectF lcd(r.left() + 14, r.top() + 12, 96, 24);
  p.setBrush(QColor(0x9f, 0xd9, 0xc8));
  p.drawRoundedRect(lcd, 2, 2);
  Text(p, lcd.adjusted(6, 0, 0, 0), "SONG 01", Font(11, true, 0.5, true), QColor(0x10, 0x4a, 0x44),
       Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < 3; ++i) {
    QPointF c(r.left() + 136 + i * 26, r.top() + 24);
    QRadialGradient knob(c + QPointF(-2, -2), 10);
    knob.setColorAt(0, QColor(0xb9, 0xbf, 0xc7));
    knob.setColorAt(1, QColor(0x3a, 0x3f, 0x46));
    p.setBrush(knob);
    p.drawEllipse(c, 9, 9);
    p.setPen(GlyphPen(QColor(0x15, 0x17, 0x1a), 1.6));
    // Each pointer is turned one radian further than the last: 0.8, 1.8, 2.8. The minus makes
    // positive angles point upwards.
    p.drawLine(c, c + QPointF(4 * std::cos(0.8 + i), -4 * std::sin(0.8 + i)));
    // The pointer's pen is thicker and has round caps; this puts the outline pen back for the next
    // knob and, after the last, for the pads.
    p.setPen(QPen(QColor(0x05, 0x06, 0x07), 1.2));
  }
  const bool lit[8] = {true, false, false, true, false, true, false, false};
  for (int i = 0; i < 8; ++i) {
    QRectF pad(r.left() + 14 + i * 26, r.top() + 48, 20, 18);
    p.setBrush(lit[i] ? kAccent : QColor(0x18, 0x1b, 0x1f));
    p.drawRoundedRect(pad, 3, 3);
  }
}

QImage AboutPicture(const QString& version) {
  QImage image = Canvas(342, 342, kPanelFlat);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  Panel(p, QRectF(0, 0, 342, 342), false);
  // Beyond its radius of 190 a gradient keeps its last colour, here at alpha 0. The corners are
  // farther away than that, so filling the whole square leaves no visible rim.
  QRadialGradient glow(QPointF(171, 150), 190);
  glow.setColorAt(0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 46));
  glow.setColorAt(1, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  p.fillRect(QRect(0, 0, 342, 342), glow);
  p.setPen(QPen(QColor(0x55, 0x5b, 0x66), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, 341, 341));
  Screws(p, 342, 342);

  Text(p, QRectF(0, 34, 342, 50), "LUMO", Font(46, true, 6), kLabel, Qt::AlignHCenter | Qt::AlignTop);
  Text(p, QRectF(0, 88, 342, 26), "DATA DESK", Font(20, true, 7), kAccent, Qt::AlignHCenter | Qt::AlignTop);
  // 62 + 218 + 62 makes 342, which centres the device under the two title lines.
  Sequencer(p, QRectF(62, 132, 218, 78));
  Text(p, QRectF(0, 226, 342, 16), "Data manager for the LUMO8 sequencer", Font(11), kLabel,
       Qt::AlignHCenter | Qt::AlignTop);
  Text(p, QRectF(0, 246, 342, 14), "Version " + version, Font(10, true, 0.5), kSubLabel,
       Qt::AlignHCenter | Qt::AlignTop);
  Divider(p, 272, 40, 302);
  Text(p, QRectF(0, 282, 342, 12), "Bulk files \u00b7 Songs \u00b7 User styles \u00b7 Standard MIDI Files", Font(9),
       kSubLabel, Qt::AlignHCenter | Qt::AlignTop);
  Text(p, QRectF(0, 318, 342, 12), "click to close", Font(8, false, 0.8), QColor(0x6b, 0x74, 0x7e),
       Qt::AlignHCenter | Qt::AlignTop);
  return image;
}

// --- dialog icons (drawn on the dialogs' grey) ------------------------------------------

QImage Icon(const std::function<void(QPainter&)>& draw) {
  // draw is called once, right here, so lambdas passed as temporaries are fine. They receive a
  // painter with antialiasing on and paint in coordinates from 0 to 32.
  QImage image = Canvas(32, 32, kDialogGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

// Widths follow r but heights are fixed: the display reaches 8 below the top and the pads start 6
// above the bottom, so r needs a height of over 14. The callers pass 18 and 15. With width 27 the
// pads are 5.25 apart and 3.75 wide.
void SmallDevice(QPainter& p, QRectF r) {
  p.setPen(QPen(QColor(0x10, 0x11, 0x13), 1));
  p.setBrush(QColor(0x3a, 0x40, 0x49));
  p.drawRoundedRect(r, 2.5, 2.5);
  p.setBrush(QColor(0x9f, 0xd9, 0xc8));
  p.drawRect(QRectF(r.left() + 3, r.top() + 3, r.width() * 0.5, 5));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(i % 2 == 0 ? kAccent : QColor(0x18, 0x1b, 0x1f));
    p.drawRect(QRectF(r.left() + 3 + i * (r.width() - 6) / 4, r.bottom() - 6, (r.width() - 6) / 4 - 1.5, 3.5));
  }
}

// Fixed in place and almost as large as the icon. Its screen spans 6.5 to 25.5 across and 7.5 to
// 19.5 down, and the receiving icon paints its arrow inside that area.
void Computer(QPainter& p) {
  p.setPen(QPen(QColor(0x20, 0x22, 0x25), 1.2));
  p.setBrush(QColor(0xe8, 0xe8, 0xe4));
  p.drawRoundedRect(QRectF(3.5, 4.5, 25, 18), 2, 2);
  p.setBrush(QColor(0x2a, 0x5d, 0xa8));
  p.drawRect(QRectF(6.5, 7.5, 19, 12));
  p.setBrush(QColor(0xb8, 0xb8, 0xb4));
  p.drawRect(QRectF(13, 23, 6, 3));
  p.drawRoundedRect(QRectF(8.5, 26, 15, 3), 1, 1);
}

// The program icon, drawn on a 128-unit square; `size` pixels wide. The SVG below is the same
// drawing written out as shapes.
struct AppIconShape {
  // Left, top, width and height: 5 + 118 + 5 fills the 128 units. The two-unit outline reaches
  // from 4 to 124, which is where both drawings start and end their gradient.
  static constexpr double kFrame[4] = {5, 5, 118, 118};
  static constexpr double kFrameRadius = 22;
  static constexpr bool kLit[4][4] = {
      {true, false, true, false}, {false, true, false, false}, {true, false, false, true}, {false, false, true, false}};
  // The grid ends at 22 + 3 * 22 + 18 = 106, leaving the same 22 units on the right as on the
  // left. kLit is indexed by the same row and column.
  static QRectF Pad(int row, int column) { return QRectF(22 + column * 22, 38 + row * 18, 18, 14); }
};

// Does not go through Canvas: the size is given in real pixels, g_scale plays no part, and the
// background stays transparent because PNG files can hold it.
QImage AppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The 128.0 forces a fractional division; with integers the smaller icons would get a scale of
  // 0. At size 16 the factor is 0.125.
  p.scale(size / 128.0, size / 128.0);
  QLinearGradient g(0, 4, 0, 124);
  g.setColorAt(0, kPanelTop.lighter(115));
  g.setColorAt(1, kPanelBottom);
  p.setPen(QPen(QColor(0x05, 0x06, 0x07), 2));
  p.setBrush(g);
  const auto& f = AppIconShape::kFrame;
  p.drawRoundedRect(QRectF(f[0], f[1], f[2], f[3]), AppIconShape::kFrameRadius, AppIconShape::kFrameRadius);
  p.setPen(Qt::NoPen);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      p.setBrush(AppIconShape::kLit[r][c] ? kAccent : QColor(0x12, 0x14, 0x17));
      p.drawRoundedRect(AppIconShape::Pad(r, c), 3, 3);
    }
  Text(p, QRectF(0, 12, 128, 22), "LUMO", Font(18, true, 3), kLabel, Qt::AlignHCenter | Qt::AlignTop);
  return image;
}

// The frame, pads and main colours come from AppIconShape and the shared constants. The gradient's
// ends, the outline, the pads' corner radius and the text are spelled out in the strings, so a
// change to those in AppIcon must be repeated here.
QString AppIconSvg() {
  const auto hex = [](QColor c) { return c.name(QColor::HexRgb); };
  const auto& f = AppIconShape::kFrame;
  QString svg = QString(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
                    "  <defs>\n"
                    "    <linearGradient id=\"panel\" x1=\"0\" y1=\"4\" x2=\"0\" y2=\"124\" gradientUnits=\"userSpaceOnUse\">\n"
                    "      <stop offset=\"0\" stop-color=\"%1\"/>\n"
                    "      <stop offset=\"1\" stop-color=\"%2\"/>\n"
                    "    </linearGradient>\n"
                    "  </defs>\n"
                    "  <rect x=\"%3\" y=\"%4\" width=\"%5\" height=\"%6\" rx=\"%7\" fill=\"url(#panel)\" "
                    "stroke=\"#050607\" stroke-width=\"2\"/>\n")
                    .arg(hex(kPanelTop.lighter(115)), hex(kPanelBottom))
                    .arg(f[0])
                    .arg(f[1])
                    .arg(f[2])
                    .arg(f[3])
                    .arg(AppIconShape::kFrameRadius);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const QRectF pad = AppIconShape::Pad(r, c);
      svg += QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"3\" fill=\"%5\"/>\n")
                 .arg(pad.x())
                 .arg(pad.y())
                 .arg(pad.width())
                 .arg(pad.height())
                 .arg(hex(AppIconShape::kLit[r][c] ? kAccent : QColor(0x12, 0x14, 0x17)));
    }
  // SVG places text by its baseline, here y 30, whereas AppIcon aligns it to the top of a box that
  // starts at 12. Moving the word means changing both.
  svg += QString("  <text x=\"64\" y=\"30\" text-anchor=\"middle\" font-family=\"DejaVu Sans, sans-serif\" "
                 "font-size=\"18\" font-weight=\"bold\" letter-spacing=\"3\" fill=\"%1\">LUMO</text>\n"
                 "</svg>\n")
             .arg(hex(kLabel));
  return svg;
}

// Reports the failing path and returns false rather than stopping, so main can go on with the
// remaining pictures.
bool Write(const QImage& image, int bits, const QString& path) {
  if (!WritePaletteBmp(image, bits, path)) {
    std::fprintf(stderr, "lumodesk-draw-pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumodesk-draw-pictures <resources folder> <version>\n");
    return 2;
  }
  // Lets the tool run without a display, and a value set by the user still wins. It has to come
  // before the application object, which reads the variable while it is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Text drawing needs this object, so it must exist before the first picture is drawn.
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString version = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(root + "/bitmaps");
  QDir().mkpath(root + "/icons");
  // Gathers the results with &=, which still evaluates its right side after a failure. One bad
  // file therefore does not keep the others from being tried, but the exit code becomes 1.
  bool ok = true;
  for (int scale : {1, 2}) {
    g_scale = scale;
    const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
    auto bitmap = [&](int id) { return root + QString("/bitmaps/%1%2.bmp").arg(id).arg(suffix); };
    auto icon = [&](int id) { return root + QString("/icons/%1%2.bmp").arg(id).arg(suffix); };
    ok &= Write(AboutPicture(version), 8, bitmap(109));
    ok &= Write(ListViewerBackground(), 4, bitmap(113));
    ok &= Write(ItemSendBackground(true), 8, bitmap(114));
    ok &= Write(ItemSendBackground(false), 8, bitmap(123));
    ok &= Write(MainBackground(), 8, bitmap(127));
    // up is the number of the released key; the held one takes the next number. The four entries
    // thus use 128 to 135, and a new key needs two free numbers in a row.
    const struct {
      int up;
      KeyGlyph glyph;
    } keys[] = {{128, KeyGlyph::Control}, {130, KeyGlyph::Save}, {132, KeyGlyph::Send}, {134, KeyGlyph::Convert}};
    for (const auto& k : keys) {
      ok &= Write(Key(k.glyph, false), 8, bitmap(k.up));
      ok &= Write(Key(k.glyph, true), 8, bitmap(k.up + 1));
    }
    ok &= Write(NamePlate(), 4, bitmap(136));
    ok &= Write(ControlPanelBackground(), 8, bitmap(137));
    ok &= Write(ModeBadge(false), 4, bitmap(152));
    ok &= Write(ModeBadge(true), 4, bitmap(153));
    ok &= Write(FreeMemoryDisplay(), 8, bitmap(154));
    ok &= Write(SmfSendBackground(), 8, bitmap(157));

    // 115 the device, 118 the computer, 117 converting, 121 sending, 122 receiving, 142 ready,
    // 144 a warning.
    ok &= Write(Icon([](QPainter& p) { SmallDevice(p, QRectF(2.5, 7.5, 27, 18)); }), 8, icon(115));
    ok &= Write(Icon([](QPainter& p) { Computer(p); }), 8, icon(118));
    ok &= Write(Icon([](QPainter& p) {
                  EighthNote(p, QPointF(8, 24), 0.9, QColor(0x20, 0x22, 0x25));
                  p.setPen(GlyphPen(QColor(0x1a, 0x7f, 0x3a), 2.2));
                  Arrow(p, QPointF(14, 14), QPointF(22, 14), 4);
                  // The arrow's green pen is still set, and the note has left an empty brush, so
                  // the page sets both.
                  p.setPen(QPen(QColor(0x20, 0x22, 0x25), 1.2));
                  p.setBrush(Qt::white);
                  p.drawRect(QRectF(21.5, 16.5, 8, 12));
                  // The text box is 1.5 wider than the page on either side, so the word stays
                  // centred on the page at 25.5.
                  Text(p, QRectF(20, 19, 11, 8), "MID", Font(4, true), QColor(0x20, 0x22, 0x25), Qt::AlignCenter);
                }),
                8, icon(117));
    ok &= Write(Icon([](QPainter& p) {
                  SmallDevice(p, QRectF(2.5, 14.5, 27, 15));
                  p.setPen(GlyphPen(QColor(0x1a, 0x7f, 0x3a), 2.6));
                  Arrow(p, QPointF(16, 2.5), QPointF(16, 12), 5);
                }),
                8, icon(121));
    ok &= Write(Icon([](QPainter& p) {
                  Computer(p);
                  p.setPen(GlyphPen(QColor(0xff, 0xd2, 0x4a), 2.4));
                  Arrow(p, QPointF(16, 8.5), QPointF(16, 17.5), 4);
                }),
                8, icon(122));
    ok &= Write(Icon([](QPainter& p) {
                  p.setPen(QPen(QColor(0x12, 0x4a, 0x22), 1.2));
                  QRadialGradient g(QPointF(13, 12), 16);
                  g.setColorAt(0, QColor(0x6c, 0xe0, 0x8a));
                  g.setColorAt(1, QColor(0x1c, 0x8c, 0x3e));
                  p.setBrush(g);
                  p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
                  // The corners average to (16, 16), the centre of the disc, so the symbol looks
                  // balanced although its left edge is nearer the middle than its tip.
                  QPainterPath play;
                  play.moveTo(12.5, 9.5);
                  play.lineTo(23, 16);
                  play.lineTo(12.5, 22.5);
                  play.closeSubpath();
                  p.setPen(Qt::NoPen);
                  p.setBrush(Qt::white);
                  p.drawPath(play);
                }),
                8, icon(142));
    ok &= Write(Icon([](QPainter& p) {
                  QPainterPath triangle;
                  triangle.moveTo(16, 3);
                  triangle.lineTo(30, 28.5);
                  triangle.lineTo(2, 28.5);
                  triangle.closeSubpath();
                  // The round join keeps the outline from forming long spikes at the sharp
                  // corners, which lie only 2 pixels from the icon's sides.
                  p.setPen(QPen(QColor(0x5a, 0x44, 0x00), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                  p.setBrush(QColor(0xff, 0xd2, 0x3a));
                  p.drawPath(triangle);
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0x20, 0x1a, 0x05));
                  p.drawRoundedRect(QRectF(14.5, 10, 3, 11), 1.4, 1.4);
                  p.drawEllipse(QPointF(16, 24.5), 1.8, 1.8);
                }),
                8, icon(144));
  }
  g_scale = 1;

  if (!AppIcon(128).save(root + "/lumodesk.png")) {
    std::fprintf(stderr, "lumodesk-draw-pictures: cannot write the program icon\n");
    ok = false;
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // One arg call replaces both %1 markers, giving 16x16 for size 16.
    const QString folder = root + QString("/appicon/%1x%1").arg(size);
    QDir().mkpath(folder);
    if (!AppIcon(size).save(folder + "/lumodesk.png")) {
      std::fprintf(stderr, "lumodesk-draw-pictures: cannot write the %d pixel program icon\n", size);
      ok = false;
    }
  }
  // Relies on the loop above having created the appicon folder.
  QFile svg(root + "/appicon/lumodesk.svg");
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(AppIconSvg().toUtf8()) < 0) {
    std::fprintf(stderr, "lumodesk-draw-pictures: cannot write the scalable program icon\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
