#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The pictures of the data set, each known by its path below the program
// folder ("img/qlm/1920.1080.gif", "img/led/7.gif", ...). A chart picture is
// drawn for the resolution its name gives.

// The picture for a data-set path, or a null image (with the reason in
// error) for a name that is not part of the data set.
QImage DrawDataSetPicture(const QString &relativePath, QString *error);

// The program icon of the desktop's icon theme, hicolor: a picture
// "icons/hicolor/<n>x<n>/apps/<name>.png" is the icon drawn n pixels square
// (16 to 512), and "icons/hicolor/scalable/apps/<name>.svg" the same icon as
// an SVG document, which DrawDataSetDocument gives.
// The text of a data-set document, or an empty array (with the reason in
// error) for a name that is not one.
QByteArray DrawDataSetDocument(const QString &relativePath, QString *error);
