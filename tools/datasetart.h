#pragma once

#include <QImage>
#include <QString>

// The pictures of the data set, each known by its path below the program
// folder ("img/qlm/1920.1080.gif", "img/led/7.gif", ...). A chart picture is
// drawn for the resolution its name gives.

// The picture for a data-set path, or a null image (with the reason in
// error) for a name that is not part of the data set.
QImage DrawDataSetPicture(const QString &relativePath, QString *error);
