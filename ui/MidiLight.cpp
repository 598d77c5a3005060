/*
 * Draws a small lamp over the one in the main picture and words its tooltip from the chosen ports
 * and whether they are present. Show reduces the port data to one of three states and asks for a
 * repaint when that state changes; paintEvent then works from the stored state alone.
 */
#include "MidiLight.h"

#include <QPainter>
#include <QRadialGradient>

#include "MessageTexts.h"
#include "QtFrontEnd.h"

namespace {

// Where the main picture draws its lamp, in the view's pixels.
constexpr QPoint kLampCentre(296, 20);
constexpr int kLampRadius = 6;

// One line of the tooltip: the present, the missing and the unchosen port each their sentence.
QString PortLine(const char* const (&texts)[3], const std::string& name, bool chosen, bool present) {
  if (!chosen) return FromBytes(Tr(texts[2]));
  return FromBytes(Format(texts[present ? 0 : 1], {{"port", name}}));
}

constexpr const char* kInLines[3] = {kCaptionLightIn, kCaptionLightInMissing, kCaptionLightInNone};
constexpr const char* kOutLines[3] = {kCaptionLightOut, kCaptionLightOutMissing, kCaptionLightOutNone};

}  // namespace

CMidiLight::CMidiLight(QWidget* parent) : QWidget(parent) {
  setObjectName("midiLight");
  // The margin of 2 around the radius leaves room for the covering disc: with radius 6 the widget
  // is 16 by 16 pixels and starts at (288, 12) in its parent.
  setGeometry(QRect(kLampCentre - QPoint(kLampRadius + 2, kLampRadius + 2), QSize(2 * kLampRadius + 4, 2 * kLampRadius + 4)));
  // Keeps the corners outside the disc unfilled, so the main picture shows there.
  setAttribute(Qt::WA_TranslucentBackground);
}

void CMidiLight::Show(const CPortSelection& chosen, const CPortPresence& presence) {
  const State state = !presence.inChosen && !presence.outChosen ? State::NoneChosen
                      : presence.AllPresent()                    ? State::Present
                                                                 : State::Missing;
  // Set before the early return, since a port's name can change while the state stays the same,
  // for example from one missing port to another.
  setToolTip(PortLine(kInLines, chosen.inName, presence.inChosen, presence.inPresent) + "\n" +
             PortLine(kOutLines, chosen.outName, presence.outChosen, presence.outPresent));
  if (state == state_) return;
  state_ = state;
  update();
}

void CMidiLight::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = rect().center() + QPointF(0.5, 0.5);
  // Covers the picture's own lamp, which is always lit.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1e, 0x20, 0x23));
  // The radius of 7.5 around (7.5, 7.5) spans 0 to 15, which stays inside the 16 pixels of the
  // widget.
  p.drawEllipse(centre, kLampRadius + 1.5, kLampRadius + 1.5);
  QColor core, rim;
  switch (state_) {
    case State::Present: core = QColor(0x9c, 0xff, 0xb0), rim = QColor(0x2e, 0xc2, 0x5a); break;
    case State::Missing: core = QColor(0xff, 0xb0, 0xa0), rim = QColor(0xd8, 0x3a, 0x2a); break;
    case State::NoneChosen: core = QColor(0x60, 0x64, 0x68), rim = QColor(0x3a, 0x3d, 0x40); break;
  }
  QRadialGradient lamp(centre, kLampRadius);
  lamp.setColorAt(0, core);
  lamp.setColorAt(0.6, rim);
  // The rim's own colour at alpha 0, so the glow fades into the disc without shifting in hue.
  lamp.setColorAt(1, QColor(rim.red(), rim.green(), rim.blue(), 0));
  p.setBrush(lamp);
  p.drawEllipse(centre, kLampRadius, kLampRadius);
}
