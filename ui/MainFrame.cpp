#include "MainFrame.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWhatsThis>

#include "Lumo8View.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName("mainFrame");
  // Overlapped with system menu and minimise box; it cannot be resized or maximised.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Every size the icon was drawn at, so the desktop never has to scale a 1x picture up.
  QIcon icon(":/lumodesk.png");
  for (int size : {16, 22, 24, 32, 48, 64, 256}) icon.addFile(QString(":/appicon/%1x%1/lumodesk.png").arg(size));
  setWindowIcon(icon);
  view_ = new CLumo8View(this);
  setCentralWidget(view_);

  QMenu* file = menuBar()->addMenu(kMenuFile);
  QAction* open = file->addAction(kMenuOpen);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open, &QAction::triggered, this, [this] {
    if (onOpen) onOpen();
  });
  recent_ = file->addMenu(kMenuOpenRecent);
  recent_->setEnabled(false);
  file->addSeparator();
  QAction* exit = AddCommand(file, kMenuExit, kCmdAppExit);
  exit->setMenuRole(QAction::QuitRole);
  // Spelled out: the standard Quit key is empty on desktops without a platform theme.
  exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  exit->setShortcutContext(Qt::ApplicationShortcut);

  QMenu* convert = menuBar()->addMenu(kMenuConvert);
  AddCommand(convert, kMenuSaveLumoData, kCmdSaveLumoData);
  AddCommand(convert, kMenuSendLumoData, kCmdSendLumoData);
  convert->addSeparator();
  AddCommand(convert, kMenuConvertToSmf, kCmdConvertToSmf);
  AddCommand(convert, kMenuSendSmf, kCmdSendSmf);
  convert->addSeparator();
  AddCommand(convert, kMenuLumoControl, kCmdLumoControl);
  convert->addSeparator();
  AddCommand(convert, kMenuLibrary, kCmdLibrary);
  AddCommand(convert, kMenuAddSavedBackups, kCmdLibraryAddsSaves)->setCheckable(true);

  QMenu* setup = menuBar()->addMenu(kMenuSetup);
  AddCommand(setup, kMenuDeviceSetup, kCmdDeviceSetup);

  QMenu* help = menuBar()->addMenu(kMenuHelp);
  QAction* contents = help->addAction(kMenuContents);
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  connect(contents, &QAction::triggered, this, [this] {
    if (onHelp) onHelp({});
  });
  QAction* usingHelp = help->addAction(kMenuHowToUseHelp);
  connect(usingHelp, &QAction::triggered, this, [this] {
    if (onHelp) onHelp("using-this-manual");
  });
  help->addSeparator();
  AddCommand(help, kMenuAbout, kCmdAppAbout);

  new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this, [] { QWhatsThis::enterWhatsThisMode(); });
  // There is no document to make or save: these keys are taken so that they do nothing.
  for (QKeySequence key : {QKeySequence::New, QKeySequence::Save}) new QShortcut(key, this, [] {});
  setAcceptDrops(true);

  // Created 330 × 290 in the middle of the screen; start-up fits it to the picture afterwards.
  resize(330, 290);
  CentreOnDesktop(*this);
}

QAction* CMainFrame::AddCommand(QMenu* menu, const QString& text, int id) {
  QAction* action = menu->addAction(text);
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { view_->OnCommand(id); });
  return action;
}

QAction* CMainFrame::Action(int commandId) const {
  for (QAction* action : findChildren<QAction*>())
    if (action->data().isValid() && action->data().toInt() == commandId) return action;
  return nullptr;
}

void CMainFrame::FitToPicture() {
  view_->setFixedSize(view_->Picture().GetSize());
  layout()->activate();
  setFixedSize(sizeHint());
  CentreOnDesktop(*this);
}

void CMainFrame::showEvent(QShowEvent* event) {
  setWindowTitle(kCaptionProgram);
  QMainWindow::showEvent(event);
}

void CMainFrame::SetRecentFiles(const QStringList& files) {
  recent_->clear();
  for (const QString& path : files) {
    QAction* entry = recent_->addAction(QFileInfo(path).fileName());
    entry->setToolTip(path);
    entry->setData(path);
    connect(entry, &QAction::triggered, this, [this, path] {
      if (onOpenFile) onOpenFile(path);
    });
  }
  recent_->setEnabled(!files.isEmpty());
}

namespace {

// The first local file of a drag, if it is one the program opens.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile()) return {};
  const QString path = data->urls().first().toLocalFile();
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == "blk" || suffix == "mid" || suffix == "midi" ? path : QString();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has ended: the road opens modal windows of its own.
  QTimer::singleShot(0, this, [this, path] {
    if (onOpenFile) onOpenFile(path);
  });
}
