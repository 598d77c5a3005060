#pragma once
// The main window's face: the main picture and the five command buttons on it. Clicks and menu
// entries both end in OnCommand with the command's id.

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

#include "DIBitmap.h"

class CBitmapButton;
class CMidiLight;

// Command ids of the main window.
enum MainCommandId : int {
  kCmdDeviceSetup = 32773,
  kCmdSaveLumoData = 32774,
  kCmdSendLumoData = 32775,
  kCmdConvertToSmf = 32776,
  kCmdSendSmf = 32777,
  kCmdLumoControl = 32778,
  kCmdLibrary = 32779,
  kCmdLibraryAddsSaves = 32780,
  kCmdAppAbout = 57664,
  kCmdAppExit = 57665,
};

// The words the main picture prints beside a button's picture, clickable as the picture is. It
// draws nothing: the words are in the main picture.
class CLabelArea : public QAbstractButton {
  Q_OBJECT

 public:
  CLabelArea(CBitmapButton* button, QWidget* parent);
  static constexpr int kLabelWidth = 100;

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  CBitmapButton* button_;
};

class CLumo8View : public QWidget {
  Q_OBJECT

 public:
  explicit CLumo8View(QWidget* parent = nullptr);
  const std::array<CBitmapButton*, 5>& Buttons() const { return buttons_; }
  CMidiLight* Light() const { return light_; }
  const std::array<CLabelArea*, 5>& Labels() const { return labels_; }
  const CDIBitmap& Picture() const { return picture_; }
  // The client size last reported by a resize.
  QSize ClientSize() const { return clientSize_; }

  std::function<void(int)> onCommand;
  void OnCommand(int id) {
    if (onCommand) onCommand(id);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CDIBitmap picture_;
  std::array<CBitmapButton*, 5> buttons_{};
  std::array<CLabelArea*, 5> labels_{};
  CMidiLight* light_;
  QSize clientSize_;
};
