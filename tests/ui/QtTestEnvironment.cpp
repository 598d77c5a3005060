// One QApplication for every window test, made before the first test runs.
#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps using argc and argv after its constructor returns, so they are static and
    // outlive SetUp.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Has to come before the QApplication, which picks its platform when constructed; a platform
    // set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};

// Runs during static initialization, ahead of the tests; googletest takes ownership of the
// environment and deletes it.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
