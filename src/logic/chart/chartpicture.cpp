#include "chartpicture.h"

#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "platform/largeimage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// A chart picture of the data set is some tens of kilobytes; a file far
// larger is no drawn chart, and is decoded straight from the disk.
constexpr qint64 LargestListedPicture = 4 << 20;

// Whether these are the bytes of a picture the data-set generator drew.
bool IsDrawnChart(const QString &programFolder, const QString &fileName, const QByteArray &bytes)
{
    QFile list(DrawnChartsListPath(programFolder));
    if (!list.open(QIODevice::ReadOnly) || list.size() > LargestListedPicture)
        return false;
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    for (const QByteArray &line : list.readAll().split('\n')) {
        // "<hash>  <name>", or "<hash> *<name>" as sha256sum writes it for binary files.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields[0].toLower() == hash &&
            (fields[1] == fileName.toUtf8() || fields[1] == '*' + fileName.toUtf8()))
            return true;
    }
    return false;
}

QImage Drawn(QSize size)
{
    QImage drawn = NewLargeImage(size, QImage::Format_RGB32);
    DrawChartInto(drawn);
    return drawn;
}

QImage Decoded(QImageReader &reader, QSize size)
{
    // The header tells the size before anything is decoded.
    if (reader.size() != size)
        return {};
    const QImage picture = reader.read();
    if (picture.size() != size)
        return {};
    // An opaque 32-bit image goes to the screen without a further conversion.
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage LoadChartPicture(const QString &programFolder, QSize screen)
{
    if (screen.isEmpty())
        return {};
    const QString path = OwnChartPicturePath(programFolder, screen);
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QImage picture;
        if (file.size() <= LargestListedPicture) {
            QByteArray bytes = file.readAll();
            // The program's own drawing, recognised by its bytes: drawn
            // again, the same pixels in a fraction of the time decoding
            // takes.
            if (IsDrawnChart(programFolder, QFileInfo(path).fileName(), bytes))
                return Drawn(screen);
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            picture = Decoded(reader, screen);
        } else {
            QImageReader reader(&file);
            picture = Decoded(reader, screen);
        }
        if (!picture.isNull())
            return picture;
    }
    return Drawn(screen);
}

ChartPictures::ChartPictures(QString programFolder)
    : m_programFolder(std::move(programFolder))
{}

const ChartPictures::Entry *ChartPictures::find(QSize pixels) const
{
    const auto e = std::find_if(m_charts.begin(), m_charts.end(), [&](const Entry &e) { return e.pixels == pixels; });
    return e != m_charts.end() ? &*e : nullptr;
}

void ChartPictures::prepare(QSize pixels)
{
    if (pixels.isEmpty() || find(pixels))
        return;
    // The worker has copies of what it needs: a chart let go of before it
    // is done is simply dropped when it is.
    m_charts.push_back({pixels, QtConcurrent::run(&LoadChartPicture, m_programFolder, pixels)});
}

QImage ChartPictures::chart(QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    prepare(pixels);
    return find(pixels)->chart.result();
}

bool ChartPictures::isReady(QSize pixels) const
{
    const Entry *e = find(pixels);
    return e && e->chart.isResultReadyAt(0);
}

void ChartPictures::keepOnly(const std::vector<QSize> &sizes)
{
    std::erase_if(m_charts,
                  [&](const Entry &e) { return std::find(sizes.begin(), sizes.end(), e.pixels) == sizes.end(); });
}

void ChartPictures::clear()
{
    m_charts.clear();
}
