#include "chartpicture.h"

#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "platform/largeimage.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

QImage LoadChartPicture(const QString &programFolder, QSize screen)
{
    if (screen.isEmpty())
        return {};
    const QString path = OwnChartPicturePath(programFolder, screen);
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // The header tells the size before anything is decoded.
        if (reader.size() == screen) {
            const QImage picture = reader.read();
            if (picture.size() == screen)
                // An opaque 32-bit image goes to the screen without a further conversion.
                return picture.convertToFormat(QImage::Format_RGB32);
        }
    }
    QImage drawn = NewLargeImage(screen, QImage::Format_RGB32);
    DrawChartInto(drawn);
    return drawn;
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
