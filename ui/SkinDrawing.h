#pragma once
// What the picture-backed windows share: the one fixed-pitch font, sizing a window to its
// picture, name plates, mode icons and the pixel-placed push buttons.

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QPushButton;
class QWidget;
class CDIBitmap;

// Made once at start-up (lazily for tests): a fixed-pitch face whose cell is 6 × 12 pixels, so
// that a 24-character list line fits its 148-pixel slot.
const QFont& SharedFont();
void CreateSharedFont();

// Client area = the picture's size, the user cannot resize it, centred on the desktop.
void FitClientToPicture(QWidget& dialog, const CDIBitmap& picture);
void CentreOnDesktop(QWidget& window);

// Plate 136 at (x, y) and the name over it in white, origin also at (x, y).
void DrawNamePlate(QPainter& painter, int x, int y, const QString& name);
// Mode 0 songs (picture 153), 1 user styles (152).
void DrawModeIcon(QPainter& painter, int x, int y, int mode);
// Text in the shared font with its top-left corner at (x, y), background left as it is.
void DrawSharedFontText(QPainter& painter, int x, int y, const QString& text, QColor colour);

// A push button in the rectangle (left, top, right, bottom) with the shared font; its id is kept
// in the "commandId" property and in its object name.
QPushButton* CreateSkinButton(QWidget* parent, const QString& text, int left, int top, int right, int bottom,
                              int id, bool isDefault = false);
