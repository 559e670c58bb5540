#pragma once

#include <QImage>
#include <QString>

// Reads a picture file, judging its format by its content (a downloaded
// picture may be stored under the wrong extension or none). A null image
// when the file is missing, unreadable or not a picture.
QImage LoadPicture(const QString &path);

// Whether the file loads as a picture.
bool PictureLoads(const QString &path);
