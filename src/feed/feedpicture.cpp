/*
 * Loads pictures judged by content; PictureLoads only tests for a non-null result.
 */
#include "feedpicture.h"

#include <QImageReader>

QImage LoadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool PictureLoads(const QString &path)
{
    return !LoadPicture(path).isNull();
}
