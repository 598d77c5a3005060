/*
 * Shows a song as a piano-roll picture, either in a label of the caller's or in a small window
 * with a Close button, which fills its own label through the same function.
 */
#include "SongPictureDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "MessageTexts.h"
#include "PianoRollPicture.h"

void ShowSongPicture(QLabel& label, const CSongNotes* song, int width, int height) {
  // Only a null song clears the label; a song without notes is still laid out and painted.
  if (!song) {
    label.setPixmap(QPixmap());
    return;
  }
  // Painted at the screen's pixel ratio: the label shows it at width x height, sharp.
  label.setPixmap(QPixmap::fromImage(PaintPianoRoll(LayoutPianoRoll(*song, width, height), label.devicePixelRatioF())));
}

CSongPictureDlg::CSongPictureDlg(const CSongNotes& song, const QString& title, QWidget* parent) : QDialog(parent) {
  setObjectName("songPicture");
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName("picture");
  // The label keeps the finished picture and the dialog stores no reference, so `song` need only
  // live until the constructor returns.
  ShowSongPicture(*picture, &song, kPianoRollWidth, kPianoRollHeight);
  layout->addWidget(picture);
  auto* close = new QPushButton(kButtonClose, this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
}
