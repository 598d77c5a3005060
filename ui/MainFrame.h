#pragma once
// The main window: a fixed-size frame with the menu of the six commands around the view.

#include <QMainWindow>

#include <functional>

class CLumo8View;
class QAction;
class QMenu;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  CLumo8View* View() const { return view_; }
  // The menu entry of a command id, null when there is none.
  QAction* Action(int commandId) const;
  // Makes the view's client area exactly the main picture and centres the frame.
  void FitToPicture();

  // Help > Contents and How to Use Help.
  std::function<void(const QString& anchor)> onHelp;
  // File > Open... (Ctrl+O), a file of Open Recent, or a file dropped on the window.
  std::function<void()> onOpen;
  std::function<void(const QString& path)> onOpenFile;
  // The files Open Recent lists, newest first.
  void SetRecentFiles(const QStringList& files);
  QMenu* RecentMenu() const { return recent_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, const QString& text, int id);

  CLumo8View* view_;
  QMenu* recent_ = nullptr;
};
