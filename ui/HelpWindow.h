#pragma once
// The manual inside the program: Qt's rich-text browser over the shipped HTML pages, with Back,
// Forward and Home. Links between the pages and to their sections are followed in the window;
// only links to other sites go to the desktop's browser. Ctrl+F searches; Escape and Ctrl+W close.
// At a device pixel ratio above 1 the pages' pictures come from their name@2x.png files.

#include <QMainWindow>
#include <QUrl>

class QAction;
class QLineEdit;
class QTextBrowser;

class CHelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit CHelpWindow(QWidget* parent = nullptr);

  // Shows page `index` at the section `anchor` (its top when empty), Home being `index`.
  void ShowPage(const QUrl& index, const QString& anchor = {});

  QTextBrowser* Browser() const { return browser_; }
  QAction* BackAction() const { return back_; }
  QAction* ForwardAction() const { return forward_; }
  QAction* HomeAction() const { return home_; }
  // Ctrl+F goes to this field; Enter and F3 find its text further down the page, then from the top.
  QLineEdit* FindField() const { return find_; }
  bool FindNext();

 private:
  QTextBrowser* browser_;
  QAction* back_;
  QAction* forward_;
  QAction* home_;
  QLineEdit* find_;
  QUrl homePage_;
};
