/*
 * Supplies the font, placement and drawing helpers that the picture windows are built from. The
 * font is built on first request and then shared by texts and buttons, so all of them have the
 * same cell width. The drawing helpers work on the caller's painter inside its paint event and
 * load their pictures anew on each call.
 */
#include "SkinDrawing.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "DIBitmap.h"

namespace {

// Empty until first use: Qt fonts need the application object, which does not exist yet during
// static initialisation.
std::unique_ptr<QFont> g_sharedFont;

QFont BuildSharedFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  // QFontInfo describes the face really found, not the one asked for; a proportional substitute is
  // replaced by the system's fixed font.
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
  }
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  // The largest size whose characters fit a 6-pixel cell, spaced out to exactly 6 pixels.
  for (int size = 12; size >= 8; --size) {
    // For a face that advances 0.6 of its size, 12 gives 7.2, 11 gives 6.6 and 10 gives 6.0, so
    // the loop stops at 10. The extra 0.01 allows for rounding. If no size fits, 8 remains and the
    // spacing below turns negative.
    font.setPixelSize(size);
    if (QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')) <= 6.01) break;
  }
  const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
  font.setLetterSpacing(QFont::AbsoluteSpacing, 6.0 - advance);
  return font;
}

}  // namespace

void CreateSharedFont() {
  if (!g_sharedFont) g_sharedFont = std::make_unique<QFont>(BuildSharedFont());
}

const QFont& SharedFont() {
  CreateSharedFont();
  return *g_sharedFont;
}

// Centres within the area left free by task bars. The area's own origin is added because it need
// not be (0, 0): a 400 x 300 window in a 1920 x 1040 area starting at (0, 40) goes to (760, 410).
// Without a screen the window stays put.
void CentreOnDesktop(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desktop = screen->availableGeometry();
  const QSize size = window.frameGeometry().size();
  window.move(desktop.left() + (desktop.width() - size.width()) / 2,
              desktop.top() + (desktop.height() - size.height()) / 2);
}

void FitClientToPicture(QWidget& dialog, const CDIBitmap& picture) {
  // The size has to be set first, since centring reads it.
  dialog.setFixedSize(picture.GetSize());
  CentreOnDesktop(dialog);
}

void DrawSharedFontText(QPainter& painter, int x, int y, const QString& text, QColor colour) {
  painter.save();
  painter.setFont(SharedFont());
  painter.setPen(colour);
  const QFontMetrics metrics(SharedFont());
  // drawText() takes the baseline, so the ascent is added to make y the top of the text.
  painter.drawText(x, y + metrics.ascent(), text);
  painter.restore();
}

void DrawNamePlate(QPainter& painter, int x, int y, const QString& name) {
  CDIBitmap plate;
  // If the plate cannot be loaded, the name is still drawn, straight on the background.
  if (plate.LoadFromResource(136)) plate.Paint(painter, QRect(QPoint(x, y), plate.GetSize()));
  DrawSharedFontText(painter, x, y, name, QColor(255, 255, 255));
}

void DrawModeIcon(QPainter& painter, int x, int y, int mode) {
  CDIBitmap icon;
  if (icon.LoadFromResource(mode == 0 ? 153 : 152)) icon.Paint(painter, QRect(QPoint(x, y), icon.GetSize()));
}

QPushButton* CreateSkinButton(QWidget* parent, const QString& text, int left, int top, int right, int bottom,
                              int id, bool isDefault) {
  auto* button = new QPushButton(text, parent);
  // Right and bottom are exclusive: (104, 83, 224, 108) gives a button of 120 x 25 pixels.
  button->setGeometry(left, top, right - left, bottom - top);
  button->setFont(SharedFont());
  button->setProperty("commandId", id);
  button->setObjectName(QString("button%1").arg(id));
  // Qt makes buttons in a dialog auto-default, which would let a focused one take over the Enter
  // key from the default button.
  button->setAutoDefault(false);
  button->setDefault(isDefault);
  // Clicking a button leaves the keyboard focus where it was, for example in a list.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}
