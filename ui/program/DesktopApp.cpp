#include "DesktopApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "AboutDlg.h"
#include "LibraryService.h"
#include "LibraryWindow.h"
#include "Clock.h"
#include "HelpWindow.h"
#include "Lumo8View.h"
#include "MainFrame.h"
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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    clock.SleepMs(10);
  }
}

}  // namespace

QString ManualPath() {
  const QString programDir = QCoreApplication::applicationDirPath();
  for (const char* up : {"/..", "/../.."}) {
    const QString path = QFileInfo(programDir + up + "/share/lumodesk/manual/index.html").canonicalFilePath();
    if (!path.isEmpty()) return path;
  }
  return {};
}

CDesktopApp::CDesktopApp()
    : link_(state_, frontEnd_), app_(state_, link_, settings_), commands_(state_, link_, frontEnd_, ports_) {
  SetCurrentFrontEnd(&frontEnd_);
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
  CreateSharedFont();
  frame_->FitToPicture();
  frame_->show();
  frame_->repaint();
  splash.reset();
  return true;
}

int CDesktopApp::ShutDown() {
  help_.reset();
  frame_.reset();
  frontEnd_.SetOwner(nullptr);
  if (!started_) return 0;
  started_ = false;
  return app_.ShutDown(link_) ? 0 : 1;
}

void CDesktopApp::OnCommand(int id) {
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
  return settings_.GetString(kLibrarySection, kAddsSavedBackups, "1") != "0";
}

void CDesktopApp::OnLibrary() {
  CLibraryService library(frontEnd_);
  if (!library.Open()) return;
  CLibraryWindow window(library, frontEnd_, frame_.get());
  window.onSend = [this](const std::string& path, ELibraryKind kind) {
    commands_.OnSendBulkItemFile(path, kind == ELibraryKind::Song ? EntryKind::Songs : EntryKind::Patterns);
  };
  window.resize(760, 640);
  window.exec();
}

void CDesktopApp::ShowHelp(const QString& anchor) {
  const QString path = ManualPath();
  if (path.isEmpty()) {
    frontEnd_.ShowMessage(kMessageNoManual);
    return;
  }
  // A window of its own, not owned by the main frame, so it stays usable beside any dialog.
  if (!help_) help_ = std::make_unique<CHelpWindow>();
  help_->ShowPage(QUrl::fromLocalFile(path), anchor);
  help_->show();
  help_->raise();
  help_->activateWindow();
}
