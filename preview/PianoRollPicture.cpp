/*
 * Paints a finished piano roll layout onto an image and can pack that image as PNG bytes. The
 * layout gives positions in its own units and the image's pixel ratio scales them, so the same
 * painting code serves every resolution. Painting runs from back to front, so the order of the
 * steps decides what covers what. Drawing text needs a QGuiApplication, which COffscreenGui
 * provides for a process that has none; it must exist before painting starts.
 */
#include "PianoRollPicture.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor Rgb(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }
QRect Rect(const CRollBox& box) { return QRect(box.x, box.y, box.width, box.height); }

}  // namespace

QImage PaintPianoRoll(const CPianoRollLayout& layout, qreal ratio) {
  ratio = std::clamp<qreal>(ratio, 1.0, 8.0);
  // Rounded to whole device pixels: a width of 801 at a ratio of 1.5 is 1201.5 and gives 1202.
  QImage image(static_cast<int>(std::lround(layout.width * ratio)), static_cast<int>(std::lround(layout.height * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Rgb(kRollBackground));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QFont font = painter.font();

  for (const CRollKeyRow& row : layout.keyRows)
    painter.fillRect(Rect(row.box), Rgb(row.black ? kRollBlackKeyRow : kRollWhiteKeyRow));
  if (layout.drumLane.height > 0) painter.fillRect(Rect(layout.drumLane), Rgb(kRollDrumLane));

  // One device pixel wide lines: at a ratio of 2 they are as fine as the screen can show.
  QPen linePen(Rgb(kRollBarLine), 0);
  for (const CRollBarLine& line : layout.barLines) {
    linePen.setColor(Rgb(line.numbered ? kRollNumberedBarLine : kRollBarLine));
    painter.setPen(linePen);
    // Half a device pixel puts the line on a pixel's centre: 100 at a ratio of 2 becomes 100.25,
    // which is 200.5 in device pixels, the middle of pixel 200.
    const qreal x = line.x + 0.5 / ratio;
    painter.drawLine(QPointF(x, layout.barRuler.y + layout.barRuler.height / 2.0),
                     QPointF(x, layout.roll.y + layout.roll.height - 0.5 / ratio));
  }
  linePen.setColor(Rgb(kRollNumberedBarLine));
  painter.setPen(linePen);
  for (const CRollTimeMark& mark : layout.timeMarks) {
    const qreal x = mark.x + 0.5 / ratio;
    painter.drawLine(QPointF(x, layout.timeRuler.y), QPointF(x, layout.timeRuler.y + 4));
  }
  for (const CRollNoteBox& note : layout.notes) painter.fillRect(Rect(note.box), Rgb(PartColour(note.part)));
  for (const CRollNoteBox& hit : layout.hits) painter.fillRect(Rect(hit.box), Rgb(PartColour(hit.part)));

  // Every text stays inside its box, however wide the font draws it.
  auto drawLabel = [&painter](const CRollLabel& label, int alignment) {
    if (label.text.empty() || label.box.width <= 0 || label.box.height <= 0) return;
    const QRect box = Rect(label.box);
    painter.save();
    painter.setClipRect(box);
    // Text that is too wide ends in an ellipsis; the clip still cuts glyphs taller than the box.
    painter.drawText(box, alignment, painter.fontMetrics().elidedText(QString::fromStdString(label.text), Qt::ElideRight,
                                                                      box.width()));
    painter.restore();
  };
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(Rgb(kRollRulerText));
  for (const CRollLabel& number : layout.barNumbers) drawLabel(number, Qt::AlignLeft | Qt::AlignVCenter);
  for (const CRollTimeMark& mark : layout.timeMarks) drawLabel(mark.label, Qt::AlignLeft | Qt::AlignVCenter);
  font.setPixelSize(10);  // "Drums" in the keys' narrow column
  painter.setFont(font);
  drawLabel(layout.drumLabel, Qt::AlignRight | Qt::AlignVCenter);
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Rgb(kRollText));
  for (const CRollLabel& label : layout.keyLabels) drawLabel(label, Qt::AlignRight | Qt::AlignVCenter);

  for (const CRollLegendEntry& entry : layout.legend) {
    painter.fillRect(Rect(entry.swatch), Rgb(PartColour(entry.part)));
    drawLabel(entry.label, Qt::AlignLeft | Qt::AlignVCenter);
  }
  font.setPixelSize(14);
  font.setBold(true);
  painter.setFont(font);
  CRollLabel title{layout.title, layout.titleText};
  // title is a copy, so the layout stays unchanged. The left edge moves in by one margin and the
  // width loses two, leaving equal margins; a box no wider than two margins is skipped by
  // drawLabel.
  title.box.x += kRollMargin;
  title.box.width -= 2 * kRollMargin;
  drawLabel(title, Qt::AlignLeft | Qt::AlignVCenter);
  return image;
}

std::vector<uint8_t> PianoRollPng(const CSongNotes& song, int width, int height) {
  const QImage image = PaintPianoRoll(LayoutPianoRoll(song, width, height));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

COffscreenGui::COffscreenGui() {
  // A process may have only one application object; an existing one is used and app_ stays empty.
  if (QGuiApplication::instance()) return;
  // No display is needed to paint on an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt chooses its platform during this construction, so the variable had to be set first. The
  // application keeps referring to argc_ and argv_, so they must outlive it and cannot be locals
  // here.
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

COffscreenGui::~COffscreenGui() = default;
