/*
 * Prepares a demo run in three steps: check that simulator and memory file exist, write a private
 * settings copy in a temporary folder, then start the simulator and wait for its "listening" line.
 * The environment variables set on the way steer the simulator, which inherits them, and this
 * process. Each failed step returns its message at once, leaving cleanup to the destructor.
 */
#include "DemoDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "MessageTexts.h"
#include "PortList.h"
#include "SettingsFile.h"

namespace {

// Limits each wait for output, not the whole start: new output begins another 10 seconds.
constexpr int kSimulatorStartMs = 10000;

}  // namespace

// For /usr/bin the first try is /usr/share/lumodesk/demo.BLK. canonicalFilePath() is empty for a
// missing file, so it doubles as the existence test.
QString DemoMemoryPath(const QString& programFolder) {
  for (const char* up : {"/..", "/../.."}) {
    const QString path = QFileInfo(programFolder + up + "/share/lumodesk/demo.BLK").canonicalFilePath();
    if (!path.isEmpty()) return path;
  }
  return {};
}

std::string CDemoDevice::Start(const QString& programFolder) {
  const QString simulator = programFolder + "/lumo8-sim";
  if (!QFileInfo(simulator).isExecutable()) return Format(kMessageDemoNoSimulator, {{"file", simulator.toStdString()}});
  const QString memory = DemoMemoryPath(programFolder);
  if (memory.isEmpty()) return Tr(kMessageDemoNoMemory);
  run_ = std::make_unique<QTemporaryDir>();
  if (!run_->isValid()) return Format(kMessageDemoNoFolder, {{"reason", run_->errorString().toStdString()}});

  const QString sockets = run_->path() + "/sockets";
  QDir().mkpath(sockets);
  qputenv("LUMO_MIDI_SOCKET_DIR", QFile::encodeName(sockets));
  // The user's settings, ports aside, as they are; what this run changes goes to the copy.
  const std::string userSettings = DefaultSettingsPath();
  const QString copy = run_->path() + "/lumodesk.ini";
  QFile::copy(QString::fromStdString(userSettings), copy);
  // The copy takes over the original's permissions, so a read-only original would otherwise make
  // Save() fail.
  QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  qputenv("LUMODESK_SETTINGS", QFile::encodeName(copy));
  CSettingsFile settings(copy.toStdString());
  settings.Load();
  CPortSelection ports;
  ports.inName = ports.outName = kPortName;
  WritePortNames(settings, ports);
  if (!settings.Save()) return Format(kMessageDemoNoFolder, {{"reason", copy.toStdString()}});

  simulator_.setProgram(simulator);
  // It ends with this program even when this one is killed and never gets to stop it.
  simulator_.setArguments({"--name", kPortName, "--memory", memory, "--parent",
                           QString::number(QCoreApplication::applicationPid())});
  simulator_.setProcessChannelMode(QProcess::MergedChannels);
  simulator_.start();
  QByteArray said;
  // Output is gathered because the line may arrive in pieces. The wait also fails when the
  // simulator exits early.
  while (simulator_.waitForReadyRead(kSimulatorStartMs)) {
    said += simulator_.readAll();
    if (said.startsWith("listening") || said.contains("\nlistening")) return {};
  }
  said += simulator_.readAll();
  return Format(kMessageDemoSimulatorFailed, {{"reason", said.trimmed().toStdString()}});
}

// run_ is declared before simulator_, so its folder is removed only after the process object is
// gone.
CDemoDevice::~CDemoDevice() {
  if (simulator_.state() == QProcess::NotRunning) return;
  simulator_.terminate();
  if (!simulator_.waitForFinished(3000)) {
    simulator_.kill();
    simulator_.waitForFinished(1000);
  }
}
