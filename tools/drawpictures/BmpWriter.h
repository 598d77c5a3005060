#pragma once
// Writes a QImage as a palette BMP of 4 or 8 bits per pixel (40-byte header, colours-used set to
// the palette's real size), the form the program's picture loader reads.

#include <QImage>
#include <QString>

// Reduces the image to at most 2^bitsPerPixel colours (median cut, no dithering, so edges stay
// crisp) and writes it. False when the file cannot be written.
bool WritePaletteBmp(const QImage& image, int bitsPerPixel, const QString& path);
