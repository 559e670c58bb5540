#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads a picture file, judging its format by its content (a downloaded
// picture may be stored under the wrong extension or none). A null image
// when the file is missing, unreadable or not a picture.
QImage LoadPicture(const QString &path);

// Whether downloaded bytes are one whole picture: they decode, and a GIF,
// JPEG or PNG ends with its format's end mark. A picture cut short (a
// compressed answer that stopped early with no error from the network)
// may still decode in part, so decoding alone is not enough.
bool IsWholePicture(const QByteArray &bytes);

// Whether the file loads as a picture.
bool PictureLoads(const QString &path);
