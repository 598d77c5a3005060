/*
 * Turns a finished piano roll layout into an image and, through PianoRollPng, into PNG bytes built
 * in memory. All positions come from the layout, so the painter only fills boxes and draws text,
 * and each layer covers the ones painted before it.
 */
#include "PianoRollPicture.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace {

QColor Rgb(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }
QRect Rect(const CRollBox& box) { return QRect(box.x, box.y, box.width, box.height); }

}  // namespace

QImage PaintPianoRoll(const CPianoRollLayout& layout) {
  QImage image(layout.width, layout.height, QImage::Format_RGB32);
  image.fill(Rgb(kRollBackground));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);

  for (const CRollKeyRow& row : layout.keyRows) {
    painter.fillRect(Rect(row.box), Rgb(row.black ? kRollBlackKeyRow : kRollWhiteKeyRow));
    if (row.key % 12 == 0) {  // the Cs, named as "C4" for key 60
      painter.setPen(Rgb(kRollText));
      // The label's box reaches 6 pixels above and below the row, so 12-pixel text stays centred
      // on a row thinner than itself.
      painter.drawText(QRect(0, row.box.y - 6, layout.roll.x - 4, 12 + row.box.height), Qt::AlignRight | Qt::AlignVCenter,
                       QString("C%1").arg(row.key / 12 - 1));
    }
  }
  painter.setPen(Rgb(kRollBarLine));
  for (const CRollBarLine& line : layout.barLines) {
    // Both end points are painted, hence the 1: a roll at y 40 with height 100 gets a line from 40
    // to 139.
    painter.drawLine(line.x, layout.roll.y, line.x, layout.roll.y + layout.roll.height - 1);
  }
  for (const CRollNoteBox& note : layout.notes) painter.fillRect(Rect(note.box), Rgb(PartColour(note.part)));

  painter.setPen(Rgb(kRollText));
  for (const CRollLegendEntry& entry : layout.legend) {
    painter.fillRect(Rect(entry.swatch), Rgb(PartColour(entry.part)));
    painter.drawText(entry.textX, entry.textY, QString::fromStdString(entry.text));
  }
  font.setPixelSize(14);
  font.setBold(true);
  // The painter holds its own copy of the font, so the new size and weight count only once set
  // again.
  painter.setFont(font);
  painter.drawText(Rect(layout.title).adjusted(kRollMargin, 0, -kRollMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(layout.titleText));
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
  if (QGuiApplication::instance()) return;
  // No display is needed to paint on an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps referring to argc_ and argv_ while the application lives. They are declared before
  // app_ and so outlive it.
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

COffscreenGui::~COffscreenGui() = default;
