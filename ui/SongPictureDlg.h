#pragma once
// A window with one song's piano roll, as the Song Send dialog's Preview button shows it.

#include <QDialog>

class QLabel;
struct CSongNotes;

class CSongPictureDlg : public QDialog {
  Q_OBJECT

 public:
  CSongPictureDlg(const CSongNotes& song, const QString& title, QWidget* parent);
};

// The piano roll as a label's picture, width x height pixels at the label's device pixel ratio;
// an empty song clears it.
void ShowSongPicture(QLabel& label, const CSongNotes* song, int width, int height);
