#include "chartpicture.h"

#include "art/chartart.h"
#include "logic/chart/chartimage.h"

#include <QImageReader>

QImage LoadChartPicture(const QString &programFolder, QSize screen)
{
    if (screen.isEmpty())
        return {};
    QImageReader reader(ChartPicturePath(programFolder, screen));
    QImage picture = reader.read();
    if (picture.isNull() || picture.size().isEmpty())
        return DrawChart(screen);
    if (picture.size() != screen)
        picture = picture.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque 32-bit image goes to the screen without a further conversion.
    return picture.convertToFormat(QImage::Format_RGB32);
}
