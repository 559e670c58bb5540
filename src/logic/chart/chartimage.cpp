#include "chartimage.h"

#include "platform/screenpixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

const QStringList &ChartKeys()
{
    static const QStringList keys{
        QStringLiteral("400.240"),   QStringLiteral("640.480"),   QStringLiteral("800.480"),
        QStringLiteral("800.600"),   QStringLiteral("1024.600"),  QStringLiteral("1024.768"),
        QStringLiteral("1152.864"),  QStringLiteral("1280.720"),  QStringLiteral("1280.768"),
        QStringLiteral("1280.800"),  QStringLiteral("1280.960"),  QStringLiteral("1280.1024"),
        QStringLiteral("1366.768"),  QStringLiteral("1400.1050"), QStringLiteral("1440.900"),
        QStringLiteral("1600.900"),  QStringLiteral("1600.1200"), QStringLiteral("1680.1050"),
        QStringLiteral("1920.1080"), QStringLiteral("1920.1200"), QStringLiteral("2048.1536"),
        QStringLiteral("2560.1440"), QStringLiteral("2560.1600"),
    };
    return keys;
}

QString ResolutionKey(QSize size)
{
    return QString::number(size.width()) + QLatin1Char('.') + QString::number(size.height());
}

QString OwnChartPicturePath(const QString &programFolder, QSize pixels)
{
    const QString key = ResolutionKey(pixels);
    if (!ChartKeys().contains(key, Qt::CaseSensitive))
        return {};
    return programFolder + QStringLiteral("/img/qlm/") + key + QStringLiteral(".gif");
}

QString DrawnChartsListPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/img/qlm/drawn.sha256");
}

namespace {

// Clamped to the 16-bit range; computed in double, so a huge size times a
// ratio does not wrap before it is clamped.
int PixelSide(double px)
{
    return int(std::clamp(std::round(px), 1.0, 32767.0));
}

} // namespace

QSize ScreenPixels(QSize logical, qreal devicePixelRatio)
{
    if (logical.isEmpty())
        return {};
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return {PixelSide(double(logical.width()) * ratio), PixelSide(double(logical.height()) * ratio)};
}

QSize GetScreenSize()
{
    return GetScreenSize(QGuiApplication::primaryScreen());
}

QSize GetScreenSize(const QScreen *screen)
{
    if (!screen)
        return {};
    // Under fractional display scaling the logical size is already rounded
    // (2560 pixels at 150 % are 1707 units), so multiplying it back can miss
    // the real size by a pixel and pick the wrong picture: ask the windowing
    // system for the pixels instead.
    if (const auto pixels = ScreenPixelSize(screen); pixels && !pixels->isEmpty())
        return {PixelSide(pixels->width()), PixelSide(pixels->height())};
    return ScreenPixels(screen->geometry().size(), screen->devicePixelRatio());
}
