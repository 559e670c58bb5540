#pragma once

#include <QImage>
#include <QSize>

// The far-gazing chart: concentric rectangles in alternating green and white
// bands that narrow toward the centre, drawn for an exact size. Every band's
// rectangle has the proportions of the whole picture, and its edges fall on
// whole pixels, the same on opposite sides. The data-set generator draws the
// shipped pictures with it, and the chart window draws it for every screen
// without a picture of its own size, or when that picture is unreadable.
// Safe to call on any thread.
QImage DrawChart(QSize size);
// The same, drawn into an image of the size wanted (32 bits a pixel, opaque),
// whose memory the caller has found.
void DrawChartInto(QImage &image);
