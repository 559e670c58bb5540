#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// GIF encoding for the shipped pictures. A picture of at most 256 colours
// keeps them exactly (the charts stay two pure colours); a richer one is cut
// to a 256-colour palette chosen for it, with error diffusion so gradients
// do not band.
namespace GifWriter {

// The indexed picture: one palette index per pixel, and the palette.
struct Indexed
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette;
    QByteArray pixels; // width * height indices, row by row
};

Indexed Quantize(const QImage &image);
// The GIF file's bytes, or empty on failure; error gets giflib's message.
QByteArray Encode(const Indexed &picture, QString *error = nullptr);
// Writes the picture as a GIF file readable by every user (mode 0644),
// replacing an existing file whole.
bool WriteGif(const QImage &image, const QString &path, QString *error = nullptr);

} // namespace GifWriter
