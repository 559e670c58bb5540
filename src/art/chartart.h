#pragma once

#include <QImage>
#include <QSize>

// The far-gazing chart: concentric rectangles in alternating green and white
// bands that narrow toward the centre, drawn for an exact size. The data-set
// generator draws the shipped pictures with it, and the chart window draws it
// when its picture file is missing or unreadable.
QImage DrawChart(QSize size);
