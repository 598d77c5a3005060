#include "HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

#include "MessageTexts.h"

namespace {

// The manual's pictures come in two sizes, name.png and name@2x.png as the program's bitmaps do;
// on a screen of more than one device pixel per pixel the 2x one is shown, at the page's size.
class CManualBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource && devicePixelRatioF() > 1) {
      const QUrl url = source().isValid() ? source().resolved(name) : name;
      if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        QImage twice;
        if (twice.load(file.path() + "/" + file.completeBaseName() + "@2x." + file.suffix())) {
          twice.setDevicePixelRatio(2);
          return twice;
        }
      }
    }
    return QTextBrowser::loadResource(type, name);
  }
};

}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("helpWindow");
  setWindowTitle(kCaptionHelp);
  browser_ = new CManualBrowser(this);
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
  back_->setEnabled(false);
  forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), kMenuForward);
  forward_->setShortcut(QKeySequence::Forward);
  forward_->setEnabled(false);
  home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), kMenuHome);
  home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

  bar->addSeparator();
  bar->addWidget(new QLabel(kMenuFind, bar));
  find_ = new QLineEdit(bar);
  find_->setObjectName("helpFind");
  find_->setClearButtonEnabled(true);
  find_->setMaximumWidth(220);
  bar->addWidget(find_);
  connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  auto* findKey = new QAction(this);
  findKey->setShortcut(QKeySequence::Find);
  connect(findKey, &QAction::triggered, this, [this] {
    find_->setFocus();
    find_->selectAll();
  });
  addAction(findKey);
  auto* findAgain = new QAction(this);
  findAgain->setShortcut(QKeySequence::FindNext);
  connect(findAgain, &QAction::triggered, this, [this] { FindNext(); });
  addAction(findAgain);
  // The usual ways to put a reading window away.
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence::Close, QKeySequence(Qt::Key_Escape)});
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);

  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  // Home is the manual's first page, whichever section the window was first opened at.
  connect(home_, &QAction::triggered, this, [this] {
    if (homePage_.isValid()) browser_->setSource(homePage_);
  });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QString(kCaptionHelp) : title);
  });
  resize(760, 600);
}

bool CHelpWindow::FindNext() {
  const QString text = find_->text();
  if (text.isEmpty()) return false;
  if (browser_->find(text)) return true;
  // From the top again once the end of the page is reached.
  QTextCursor top = browser_->textCursor();
  top.movePosition(QTextCursor::Start);
  browser_->setTextCursor(top);
  return browser_->find(text);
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
