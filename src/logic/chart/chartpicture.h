#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// The chart for a screen of exactly this many device pixels: the picture the
// program carries for that size, decoded as it is; for every other size, or
// when that picture is missing, unreadable or not of the size its name says,
// the chart drawn in code at that size. Never a picture stretched to a size
// it was not drawn for. A picture the data-set generator drew (listed in
// DrawnChartsListPath()) is drawn again rather than decoded: the same
// pixels, faster. The result is opaque. Safe to call on any thread.
QImage LoadChartPicture(const QString &programFolder, QSize screen);

// The charts of one run's screens, made on worker threads so that decoding or
// drawing goes on while the windows are mapped. A size is made once, however
// many screens share it; nothing is kept once the run lets go of it.
class ChartPictures
{
public:
    explicit ChartPictures(QString programFolder);
    ChartPictures(const ChartPictures &) = delete;
    ChartPictures &operator=(const ChartPictures &) = delete;

    // Starts making the chart for this size, unless it is made or being made.
    void prepare(QSize pixels);
    // Whether the chart for this size is made (and chart() will not wait).
    bool isReady(QSize pixels) const;
    // The chart for this size; waits for its worker, or makes it here when
    // it was not prepared. An empty size gives a null image.
    QImage chart(QSize pixels);
    // Lets go of every size but these (the screens' present sizes).
    void keepOnly(const std::vector<QSize> &sizes);
    // Lets go of every chart.
    void clear();
    // Charts made or being made.
    int count() const { return int(m_charts.size()); }

private:
    struct Entry;
    const Entry *find(QSize pixels) const;

    struct Entry
    {
        QSize pixels;
        QFuture<QImage> chart;
    };
    QString m_programFolder;
    std::vector<Entry> m_charts;
};
