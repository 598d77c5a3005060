#include "DesktopApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <QUrl>

#include "AboutDlg.h"
#include "LibraryService.h"
#include "LibraryWindow.h"
#include "Clock.h"
#include "HelpWindow.h"
#include "Lumo8View.h"
#include "ManualLocation.h"
#include "MainFrame.h"
#include "MidiLight.h"
#include "MessageTexts.h"
#include "SkinDrawing.h"

namespace {

constexpr uint32_t kSplashMs = 1000;

// The splash stays up this long; only painting is done meanwhile, no user input is taken.
void ShowSplashFor(CAboutDlg& splash, uint32_t ms) {
  splash.show();
  splash.raise();
  IClock& clock = SystemClock();
  const uint32_t start = clock.NowMs();
  while (clock.NowMs() - start < ms) {
    // Qt keeps the excluded input events queued and delivers them once events are processed
    // without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    clock.SleepMs(10);
  }
}

}  // namespace

CDesktopApp::CDesktopApp()
    : link_(state_, frontEnd_), app_(state_, link_, settings_), commands_(state_, link_, frontEnd_, ports_) {
  SetCurrentFrontEnd(&frontEnd_);
  link_.SetStopRequest(frontEnd_.StopRequest());
}

CDesktopApp::~CDesktopApp() { SetCurrentFrontEnd(nullptr); }

bool CDesktopApp::StartUp() {
  // Binds the library (or ends here without a word), reads and resolves the stored port names.
  if (!app_.StartUp(ports_)) return false;
  started_ = true;

  auto splash = std::make_unique<CAboutDlg>();
  if (splash->IsReady()) ShowSplashFor(*splash, kSplashMs);
  splash->hide();

  frame_ = std::make_unique<CMainFrame>();
  frontEnd_.SetOwner(frame_.get());
  frame_->View()->onCommand = [this](int id) { OnCommand(id); };
  if (QAction* adds = frame_->Action(kCmdLibraryAddsSaves)) adds->setChecked(AddsSavedBackups());
  commands_.onBulkFileSaved = [this](const std::string& path) {
    if (!AddsSavedBackups()) return;
    CLibraryService(frontEnd_).AddSavedBackup(path);
  };
  frame_->onHelp = [this](const QString& anchor) { ShowHelp(anchor); };
  frame_->onOpen = [this] { ChooseFileToOpen(); };
  frame_->onOpenFile = [this](const QString& path) { OpenFile(path); };
  frame_->SetRecentFiles(RecentFiles());
  CreateSharedFont();
  frame_->FitToPicture();
  RestoreWindowPosition();
  CheckPorts();
  // Listing ports opens none, so another program using them is not disturbed.
  portCheck_ = new QTimer(frame_.get());
  QObject::connect(portCheck_, &QTimer::timeout, frame_.get(), [this] { CheckPorts(); });
  portCheck_->start(kPortCheckMs);
  frame_->show();
  frame_->repaint();
  splash.reset();
  return true;
}

int CDesktopApp::ShutDown() {
  if (started_ && frame_) StoreWindowPosition();
  help_.reset();
  frame_.reset();
  frontEnd_.SetOwner(nullptr);
  if (!started_) return 0;
  started_ = false;
  return app_.ShutDown(link_) ? 0 : 1;
}

void CDesktopApp::CheckPorts() {
  // A command's own transfers keep the event loop turning; the ports are left to them meanwhile.
  if (inCommand_ || !frame_) return;
  frame_->View()->Light()->Show(state_.PortSelection, CheckPortPresence(state_.PortSelection, ports_));
}

void CDesktopApp::OnCommand(int id) {
  if (inCommand_) return;
  inCommand_ = true;
  RunCommand(id);
  inCommand_ = false;
  CheckPorts();
}

void CDesktopApp::RunCommand(int id) {
  switch (id) {
    case kCmdDeviceSetup: commands_.OnDeviceSetup(); break;
    case kCmdLumoControl: commands_.OnLumoControl(); break;
    case kCmdSaveLumoData: commands_.OnSaveLumoData(); break;
    case kCmdSendLumoData: commands_.OnSendLumoData(); break;
    case kCmdConvertToSmf: commands_.OnConvertToSmf(); break;
    case kCmdSendSmf: commands_.OnSendSmf(); break;
    case kCmdLibrary: OnLibrary(); break;
    case kCmdLibraryAddsSaves: {
      const bool adds = !AddsSavedBackups();
      settings_.Load();
      settings_.Set(kLibrarySection, kAddsSavedBackups, adds ? "1" : "0");
      settings_.Save();
      if (QAction* action = frame_->Action(kCmdLibraryAddsSaves)) action->setChecked(adds);
      break;
    }
    case kCmdAppAbout: {
      CAboutDlg about(frame_.get());
      if (about.IsReady()) about.exec();
      break;
    }
    case kCmdAppExit:
      if (frame_) frame_->close();
      break;
    default: break;
  }
}

bool CDesktopApp::AddsSavedBackups() {
  settings_.Load();
  // Any value other than "0" counts as on.
  return settings_.GetString(kLibrarySection, kAddsSavedBackups, "1") != "0";
}

void CDesktopApp::OnLibrary() {
  CLibraryService library(frontEnd_);
  if (!library.Open()) return;
  CLibraryWindow window(library, frontEnd_, frame_.get());
  window.onSend = [this](const std::string& path, ELibraryKind kind) {
    commands_.OnSendBulkItemFile(path, kind == ELibraryKind::Song ? EntryKind::Songs : EntryKind::Patterns);
  };
  window.resize(760, 700);
  window.exec();
}

void CDesktopApp::ShowHelp(const QString& anchor) {
  const QString path = ManualPath(ManualLanguage());
  if (path.isEmpty()) {
    frontEnd_.ShowMessage(kMessageNoManual);
    return;
  }
  // A window of its own, not owned by the main frame, so it stays usable beside any dialog.
  if (!help_) {
    help_ = std::make_unique<CHelpWindow>();
    PlaceHelpBesideMainWindow();
  }
  help_->ShowPage(QUrl::fromLocalFile(path), anchor);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void CDesktopApp::RestoreWindowPosition() {
  settings_.Load();
  bool xOk = false, yOk = false;
  const int x = QString::fromStdString(settings_.GetString(kWindowSection, "X", "")).toInt(&xOk);
  const int y = QString::fromStdString(settings_.GetString(kWindowSection, "Y", "")).toInt(&yOk);
  if (!xOk || !yOk) return;
  // A screen that was unplugged since must not leave the window out of sight.
  const QRect wanted(QPoint(x, y), frame_->frameGeometry().size());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersected(wanted).width() >= wanted.width() / 2 &&
        screen->availableGeometry().contains(QPoint(x + wanted.width() / 2, y))) {
      frame_->move(x, y);
      return;
    }
}

void CDesktopApp::StoreWindowPosition() {
  // Read first: the file holds more than this, and another program may have written it meanwhile.
  settings_.Load();
  settings_.Set(kWindowSection, "X", std::to_string(frame_->x()));
  settings_.Set(kWindowSection, "Y", std::to_string(frame_->y()));
}

void CDesktopApp::PlaceHelpBesideMainWindow() {
  if (!frame_) return;
  const QRect main = frame_->frameGeometry();
  const QScreen* screen = frame_->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  const QSize size = help_->size();
  // Right of the main window where it fits, else left of it, else over it but not hiding its top.
  QPoint at(main.right() + 8, main.top());
  if (room.isValid() && at.x() + size.width() > room.right()) at.setX(main.left() - 8 - size.width());
  if (room.isValid() && at.x() < room.left()) at.setX(std::max(room.left(), room.right() - size.width()));
  if (room.isValid()) at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
  help_->move(at);
}

void CDesktopApp::OpenFile(const QString& path) {
  if (inCommand_ || !frame_) return;
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool bulk = suffix == "blk";
  if (!bulk && suffix != "mid" && suffix != "midi") {
    frontEnd_.ShowMessage(Format(kMessageNotAFileToOpen, {{"file", path.toLocal8Bit().toStdString()}}));
    return;
  }
  RememberRecentFile(QFileInfo(path).absoluteFilePath());
  const std::string absolute = QFileInfo(path).absoluteFilePath().toLocal8Bit().toStdString();
  if (bulk) {
    inCommand_ = true;
    commands_.OnOpenBulkFile(absolute);
    inCommand_ = false;
    CheckPorts();
    return;
  }
  frontEnd_.AnswerNextChooser(FilePurpose::SmfToSend, absolute);
  OnCommand(kCmdSendSmf);
  // A road that ended before its chooser leaves no answer behind for a later one.
  frontEnd_.ForgetChosenFile();
}

void CDesktopApp::ChooseFileToOpen() {
  const QString path = QFileDialog::getOpenFileName(frame_.get(), {}, {}, kCaptionOpenFilter);
  if (!path.isEmpty()) OpenFile(path);
}

QStringList CDesktopApp::RecentFiles() {
  settings_.Load();
  QStringList files;
  for (int i = 1; i <= kRecentFiles; ++i) {
    const std::string file = settings_.GetString(kRecentSection, "File" + std::to_string(i), "");
    if (!file.empty()) files << QString::fromStdString(file);
  }
  return files;
}

void CDesktopApp::RememberRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // A settings file that cannot be read is not written over: the list then lives for this run.
  const bool readable = settings_.Load();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFiles) files.removeLast();
  for (int i = 1; i <= kRecentFiles; ++i)
    settings_.Set(kRecentSection, "File" + std::to_string(i), i <= files.size() ? files[i - 1].toStdString() : "");
  if (readable) settings_.Save();
  frame_->SetRecentFiles(files);
}
