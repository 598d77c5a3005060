#pragma once
// Convert > Library...: every song and style of the library, searchable and sorted by the column
// whose header was clicked; the chosen item's sources and, for a song, its piano roll below (or
// why there is none); Send to LUMO8..., Export... and Remove.

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LibraryItemOrder.h"
#include "LibraryItemTexts.h"
#include "LibraryService.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class CLibraryWindow : public QDialog {
  Q_OBJECT

 public:
  CLibraryWindow(CLibraryService& library, IFrontEnd& frontEnd, QWidget* parent);

  // Sends a bulk file holding the item as number 1 through the Song or Pattern Send dialog.
  std::function<void(const std::string& bulkFile, ELibraryKind kind)> onSend;

  void Refresh();
  QTableWidget* Table() const { return table_; }
  QLineEdit* Search() const { return search_; }
  // The chosen song's piano roll, or in its place the text that says why there is none.
  QLabel* Picture() const { return picture_; }
  QTreeWidget* Sources() const { return sources_; }
  QPushButton* ExportButton() const { return export_; }
  // The selected item's id, 0 when none.
  int64_t SelectedId() const;

 private:
  // The rows from items_, with the item `selected` (an id, 0 for none) chosen again.
  void Fill(int64_t selected);
  void ShowSelected();
  void SendSelected();
  void ExportSelected();
  void RemoveSelected();

  CLibraryService& library_;
  IFrontEnd& frontEnd_;
  std::vector<CLibraryItem> items_;  // in the table's order
  // The headers clicked, each column once at its latest direction, the last one last.
  std::vector<std::pair<ELibraryColumn, bool>> sortClicks_;
  QString exportFolder_;
  QLineEdit* search_;
  QTableWidget* table_;
  QTreeWidget* sources_;
  QLabel* picture_;
  QPushButton* send_;
  QPushButton* export_;
  QPushButton* remove_;
};
