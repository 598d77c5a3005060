#pragma once
// Convert > Library...: every song and style of the library, searchable; the selected song's
// piano roll below; Send to LUMO8..., Export SMF... and Remove.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "LibraryService.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CLibraryWindow : public QDialog {
  Q_OBJECT

 public:
  CLibraryWindow(CLibraryService& library, IFrontEnd& frontEnd, QWidget* parent);

  // Sends a bulk file holding the item as number 1 through the Song or Pattern Send dialog.
  std::function<void(const std::string& bulkFile, EItemKind kind)> onSend;

  void Refresh();
  QTableWidget* Table() const { return table_; }
  QLineEdit* Search() const { return search_; }
  QLabel* Picture() const { return picture_; }
  // The selected item's id, 0 when none.
  int64_t SelectedId() const;

 private:
  void ShowSelected();
  void SendSelected();
  void ExportSelected();
  void RemoveSelected();

  CLibraryService& library_;
  IFrontEnd& frontEnd_;
  std::vector<CLibraryItem> items_;
  QLineEdit* search_;
  QTableWidget* table_;
  QLabel* picture_;
  QPushButton* send_;
  QPushButton* export_;
  QPushButton* remove_;
};
