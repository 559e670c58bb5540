#pragma once

#include <QSizeF>

#include <optional>

class QScreen;

// A screen's size in device pixels as the windowing system reports it: its
// geometry times the windowing system's own pixel ratio (2 on a Retina-style
// display, else 1). Qt's display scaling on top of that (150 % and the like)
// is left out: its logical sizes are rounded to whole units, from which the
// pixel size can no longer be told exactly. Nothing when the screen has no
// platform handle.
std::optional<QSizeF> ScreenPixelSize(const QScreen *screen);
