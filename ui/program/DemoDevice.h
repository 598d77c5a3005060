#pragma once
// `lumodesk --demo`: a simulated LUMO8 for this run only. The simulator beside the program starts
// with the packaged demo memory on a socket folder of its own, the program reads and writes a copy
// of the settings that names it, and the simulator ends with the program. The user's settings and
// ports are left as they were.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

class CDemoDevice {
 public:
  CDemoDevice() = default;
  ~CDemoDevice();  // ends the simulator
  CDemoDevice(const CDemoDevice&) = delete;
  CDemoDevice& operator=(const CDemoDevice&) = delete;

  // Before the port library and the settings are read, since it points both at the simulator:
  // empty when the simulator runs, else what went wrong, for the user.
  std::string Start(const QString& programFolder);

  static constexpr const char* kPortName = "LUMO8 Demo";

 private:
  // Made by Start only: a program started without --demo leaves no folder of its own about.
  std::unique_ptr<QTemporaryDir> run_;
  QProcess simulator_;
};

// The demo memory the package ships: <prefix>/share/lumodesk/demo.BLK beside the program's folder
// (the build tree has the same layout); empty when there is none.
QString DemoMemoryPath(const QString& programFolder);
