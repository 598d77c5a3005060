#pragma once
// The lamp at the top right of the main picture: green while both chosen ports are listed, red
// while a chosen one is missing, dark while none is chosen. Its tooltip names the ports.

#include <QWidget>

#include "AppState.h"
#include "PortList.h"

class CMidiLight : public QWidget {
  Q_OBJECT

 public:
  enum class State { NoneChosen, Missing, Present };
  explicit CMidiLight(QWidget* parent);
  void Show(const CPortSelection& chosen, const CPortPresence& presence);
  State Shown() const { return state_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  State state_ = State::NoneChosen;
};
