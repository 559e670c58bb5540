#pragma once

#include "logic/tray/trayface.h"

#include <QIcon>
#include <QImage>

// The tray icon's pictures for what it shows (logic/tray/trayface.h): the
// program icon, greyed while paused, with a ring along its edge that fills
// clockwise from the top as the time to the next reminder passes, or a mark
// at its lower right while a due reminder waits. Drawn for light or dark
// panels.

// The picture size pixels square, for a device pixel ratio.
QImage DrawTrayFace(const TrayFace &face, int size, qreal ratio = 1);
// The icon at the sizes panels ask for.
QIcon TrayIconFor(const TrayFace &face);

// The colours, to be seen on the panel.
QRgb TrayRingColor(bool darkPanel);
QRgb TrayMarkColor();
