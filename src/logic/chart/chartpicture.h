#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The chart for a screen of the given size: the picture chosen for that size,
// stretched smoothly to exactly that size once. When the picture is missing
// or does not decode, the chart is drawn in code at that size instead, so the
// chart window never shows a blank screen. The result is opaque.
QImage LoadChartPicture(const QString &programFolder, QSize screen);
