// On a real X server: lumodesk starts, shows its main window centred on the screen, and the
// server shows exactly the picture the screenshot program wrote for it.

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = LUMO_BIN_DIR;

TEST(OnAnXServer, TheMainWindowShowsWhatTheScreenshotShows) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "run under xvfb-run";
  const QImage expected(QString::fromStdString(std::string(LUMO_SCREENSHOTS_DIR) + "/main-window.png"));
  ASSERT_FALSE(expected.isNull()) << "the screenshot program writes it first";

  const CTempFolder folder("lumo-x");
  ASSERT_TRUE(folder.Made());
  const Environment environment{{"LUMO_MIDI_SOCKET_DIR", folder.SubFolder("sockets")},
                                {"LUMODESK_SETTINGS", folder / "lumodesk.ini"},
                                {"QT_QPA_PLATFORM", "xcb"}};
  CBackgroundProcess program;
  ASSERT_TRUE(program.Start(kBin + "/lumodesk", {"--print-ready"}, environment, "ready"));

  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen->size();
  // Centred, as start-up places it; no window manager means no frame around it.
  const QRect window(QPoint((screenSize.width() - expected.width()) / 2, (screenSize.height() - expected.height()) / 2),
                     expected.size());
  // The first paint may come a moment after the window is mapped.
  int differing = -1;
  QImage shown;
  for (int attempt = 0; attempt < 50 && differing != 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = screen->grabWindow(0, window.x(), window.y(), window.width(), window.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    // The first button carries the keyboard focus frame only once a window manager activated the
    // window, which the screenshot's platform always does and a bare X server never does.
    const QRect focusButton(17 - 2, 19 + 68 - 2, 37 + 4, 37 + 4);
    differing = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x)
        if (!focusButton.contains(x, y) && shown.pixel(x, y) != want.pixel(x, y)) ++differing;
  }
  EXPECT_EQ(differing, 0);
  if (differing != 0) shown.save(QString::fromStdString((fs::temp_directory_path() / "lumodesk-shown.png").string()));
  EXPECT_EQ(program.Stop(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
