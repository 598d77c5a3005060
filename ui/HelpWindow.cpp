/*
 * Shows the manual's pages in a text browser whose signals keep the toolbar and the window title
 * in step. ShowPage sets the home page and opens it, at a section if one is given; the browser's
 * own history drives Back and Forward.
 */
#include "HelpWindow.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

#include "MessageTexts.h"

CHelpWindow::CHelpWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("helpWindow");
  setWindowTitle(kCaptionHelp);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("helpBrowser");
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  setCentralWidget(browser_);

  QToolBar* bar = addToolBar(kCaptionHelpNavigation);
  bar->setObjectName("helpNavigation");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), kMenuBack);
  back_->setShortcut(QKeySequence::Back);
  // Back and Forward start disabled and follow the browser's signals from then on, so they are
  // usable only when there is a page to go to.
  back_->setEnabled(false);
  forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), kMenuForward);
  forward_->setShortcut(QKeySequence::Forward);
  forward_->setEnabled(false);
  home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), kMenuHome);
  home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  // Home is the manual's first page, whichever section the window was first opened at.
  connect(home_, &QAction::triggered, this, [this] {
    // The address is invalid until ShowPage has been called once, and Home does nothing before
    // that.
    if (homePage_.isValid()) browser_->setSource(homePage_);
  });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    // A page without a title gets the general caption, so the previous page's title does not
    // linger.
    setWindowTitle(title.isEmpty() ? QString(kCaptionHelp) : title);
  });
  resize(760, 600);
}

void CHelpWindow::ShowPage(const QUrl& index, const QString& anchor) {
  homePage_ = index;
  // Home must open at the top, so any section that came with the address is removed before it is
  // kept.
  homePage_.setFragment({});
  QUrl page = homePage_;
  if (!anchor.isEmpty()) page.setFragment(anchor);
  browser_->setSource(page);
  // The same page again: setSource does not scroll when only the section is asked for anew.
  if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
}
