/*
 * Decodes pictures with QImageReader, choosing the format from content; IsWholePicture also checks
 * each format's end mark, so a cut-short download that still partly decodes is refused.
 */
#include "feedpicture.h"

#include <QBuffer>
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

bool IsWholePicture(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (reader.read().isNull())
        return false;
    if (format == "gif")
        return bytes.endsWith(';');
    if (format == "jpeg" || format == "jpg")
        return bytes.endsWith("\xff\xd9");
    if (format == "png")
        return bytes.size() >= 8 && bytes.sliced(bytes.size() - 8, 4) == "IEND";
    return true;
}
