/*
 * Scales the native screen geometry by its pixel ratio; no handle gives nothing.
 */
#include "screenpixels.h"

#include <QScreen>
#include <qpa/qplatformscreen.h>

std::optional<QSizeF> ScreenPixelSize(const QScreen *screen)
{
    const QPlatformScreen *native = screen ? screen->handle() : nullptr;
    if (!native)
        return std::nullopt;
    // Non-positive ratios count as 1.
    const qreal ratio = native->devicePixelRatio() > 0 ? native->devicePixelRatio() : 1.0;
    return QSizeF(native->geometry().size()) * ratio;
}
