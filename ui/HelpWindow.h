#pragma once
// The manual inside the program: Qt's rich-text browser over the shipped HTML pages, with Back,
// Forward and Home. Links between the pages and to their sections are followed in the window;
// only links to other sites go to the desktop's browser.

#include <QMainWindow>
#include <QUrl>

class QAction;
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

 private:
  QTextBrowser* browser_;
  QAction* back_;
  QAction* forward_;
  QAction* home_;
  QUrl homePage_;
};
