#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QScreen;

// Which chart picture fits the screen. The pictures are "img/qlm/" + key +
// ".gif" in the program folder, one per resolution key "<width>.<height>".

// The 23 resolution keys the program carries a picture for, smallest first.
const QStringList &ChartKeys();
// "<width>.<height>" in plain decimal.
QString ResolutionKey(QSize size);

// Path of the picture drawn for exactly this many pixels (its key compared
// exactly with ChartKeys(), with no trimming or nearest match), when the
// program carries one; empty for every other size, whose chart is drawn at its size
// rather than another size's picture stretched to it.
QString OwnChartPicturePath(const QString &programFolder, QSize pixels);

// The list of the chart pictures the data-set generator drew: a line a
// picture, its SHA-256 in hex and its file name, as sha256sum writes them.
// A picture listed there is the chart as DrawChart() draws it at its size.
QString DrawnChartsListPath(const QString &programFolder);

// A screen's size in device pixels from its logical size and pixel ratio.
// Each side is clamped to 1..32767, so the size fits the 16-bit range the
// chart window's layout works in, however large the display. Under
// fractional scaling this can be a pixel off (the logical size is rounded),
// so it serves only where the real pixel size is not known.
QSize ScreenPixels(QSize logical, qreal devicePixelRatio);

// A screen's size in device pixels as the windowing system reports it,
// clamped as above; an empty size for no screen.
QSize GetScreenSize(const QScreen *screen);
// The same for the primary screen; an empty size when the application has
// no screen.
QSize GetScreenSize();
