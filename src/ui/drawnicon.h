#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

#include <functional>

// An icon drawn at the size it is shown, when it is first asked for there,
// and kept: no size is drawn that nobody asks for (a tray shows one; the
// large ones are the dearest to draw, with threads Qt's painter starts for
// them). draw(side, ratio) gives the picture side units square for a device
// pixel ratio; sizes are the ones the icon says it has (for the window
// manager's list of the window's icons, or a tray that takes them all).
QIcon DrawnIcon(std::function<QImage(int side, qreal ratio)> draw, QList<int> sizes);
