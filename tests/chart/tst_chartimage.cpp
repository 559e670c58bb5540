/*
 * Tests how the chart picture for a screen is chosen and loaded, as data-driven Qt tests: each
 * `_data` function adds named rows and its partner fetches them with `QFETCH`. A resolution key
 * "width.height" is matched exactly against a fixed list of keys, with the last key as the
 * fallback. The key then becomes a file path under `img/qlm`. The load stretches that picture to
 * the screen's pixel size, or gives the drawn chart when no usable picture is found.
 */
#include "chart/chartart.h"
#include "chart/chartimage.h"
#include "chart/chartpicture.h"

#include "support/testfolder.h"

#include <QTest>

namespace {

// A 2 x 1 GIF: a red pixel left of a blue one.
const QByteArray RedBlueGif =
    QByteArray::fromHex("47494638396102000100f00000ff00000000ff21f90400000000002c000000000200010000020244"
                        "0a003b");

} // namespace

class TestChartImage : public QObject
{
    Q_OBJECT

private slots:
    void pickChartImage_data();
    void pickChartImage();
    void keysInOrder();
    void picturePath();
    void screenPixels_data();
    void screenPixels();
    void pictureStretchedToScreen();
    void pictureFallsBackToDrawing_data();
    void pictureFallsBackToDrawing();
};

void TestChartImage::pickChartImage_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("picked");

    // Written out here, not taken from the program, so a mistyped key shows.
    const QStringList listed{
        "400.240",   "640.480",   "800.480",   "800.600",   "1024.600",  "1024.768",  "1152.864",  "1280.720",
        "1280.768",  "1280.800",  "1280.960",  "1280.1024", "1366.768",  "1400.1050", "1440.900",  "1600.900",
        "1600.1200", "1680.1050", "1920.1080", "1920.1200", "2048.1536", "2560.1440", "2560.1600",
    };
    for (const QString &key : listed)
        QTest::newRow(qPrintable(key)) << key << key;

    // There is no nearest match. Any key that is not exactly in the list, even one blank, zero or
    // comma away from a listed key, gets the fallback.
    const QString fallback = QStringLiteral("2560.1600");
    QTest::newRow("unlisted, close to 1366.768") << "1360.768" << fallback;
    QTest::newRow("portrait") << "768.1366" << fallback;
    QTest::newRow("leading blank") << " 1024.768" << fallback;
    QTest::newRow("trailing blank") << "1024.768 " << fallback;
    QTest::newRow("leading zero") << "01024.768" << fallback;
    QTest::newRow("comma") << "1024,768" << fallback;
    QTest::newRow("empty") << "" << fallback;
}

void TestChartImage::pickChartImage()
{
    QFETCH(QString, resolution);
    QFETCH(QString, picked);
    QCOMPARE(PickChartImage(resolution), picked);
}

// The last key must equal `DefaultChartKey`, so the fallback tested in `pickChartImage` is the
// same default the program uses.
void TestChartImage::keysInOrder()
{
    const QStringList &keys = ChartKeys();
    QCOMPARE(keys.size(), 23);
    QCOMPARE(keys.first(), QStringLiteral("400.240"));
    QCOMPARE(keys.at(12), QStringLiteral("1366.768"));
    QCOMPARE(keys.last(), QString::fromLatin1(DefaultChartKey));
}

void TestChartImage::picturePath()
{
    QCOMPARE(ResolutionKey(QSize(1920, 1080)), QStringLiteral("1920.1080"));
    QCOMPARE(ChartPicturePath(QStringLiteral("/opt/q"), QSize(1920, 1080)),
             QStringLiteral("/opt/q/img/qlm/1920.1080.gif"));
    // 1360 x 768 is not listed, so its path names the fallback file, 2560.1600.gif.
    QCOMPARE(ChartPicturePath(QStringLiteral("/opt/q"), QSize(1360, 768)),
             QStringLiteral("/opt/q/img/qlm/2560.1600.gif"));
}

void TestChartImage::screenPixels_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("plain") << QSize(1920, 1080) << 1.0 << QSize(1920, 1080);
    QTest::newRow("double density") << QSize(1280, 800) << 2.0 << QSize(2560, 1600);
    // 1366 x 1.25 = 1707.5, which comes out as 1708; 768 x 1.25 = 960 exactly.
    QTest::newRow("fractional") << QSize(1366, 768) << 1.25 << QSize(1708, 960);
    // Each side is capped at 32767, before and after the ratio is applied.
    QTest::newRow("wider than 16 bits") << QSize(40000, 1000) << 1.0 << QSize(32767, 1000);
    QTest::newRow("ratio pushes past 16 bits") << QSize(20000, 20000) << 2.0 << QSize(32767, 32767);
    // 2000000000 x 4 does not fit in 32 bits, yet the width still comes out as the cap, while the
    // height 600 x 4 = 2400 is kept.
    QTest::newRow("product beyond 32 bits") << QSize(2000000000, 600) << 4.0 << QSize(32767, 2400);
    // A ratio of 0 is taken as 1.
    QTest::newRow("no ratio reported") << QSize(800, 600) << 0.0 << QSize(800, 600);
    QTest::newRow("no screen") << QSize() << 1.0 << QSize();
}

void TestChartImage::screenPixels()
{
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QCOMPARE(ScreenPixels(logical, ratio), pixels);
}

void TestChartImage::pictureStretchedToScreen()
{
    TestFolder folder;
    // Only the fallback picture exists in the folder, so the load must go through
    // `PickChartImage`'s fallback to find it.
    folder.write(QStringLiteral("img/qlm/2560.1600.gif"), RedBlueGif);

    // 1360 x 768 has no picture of its own: the 2560 x 1600 one is stretched.
    const QImage chart = LoadChartPicture(folder.path(), QSize(1360, 768));
    QCOMPARE(chart.size(), QSize(1360, 768));
    QCOMPARE(chart.format(), QImage::Format_RGB32);
    // The stretch keeps the source colours at the corners: red at the top left, blue at the bottom
    // right.
    QCOMPARE(chart.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(chart.pixelColor(1359, 767), QColor(Qt::blue));
    // Smooth stretching blends the two pixels in the middle.
    const QColor middle = chart.pixelColor(680, 384);
    QVERIFY(middle.red() > 0 && middle.blue() > 0);
}

void TestChartImage::pictureFallsBackToDrawing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("screen");

    QTest::newRow("missing") << QByteArray() << QSize(1920, 1080);
    QTest::newRow("not a picture") << QByteArray("GIF89a but then nothing") << QSize(1920, 1080);
    // A size that is not listed maps to the fallback name, so this row checks that a missing
    // fallback file also falls back to drawing.
    QTest::newRow("unlisted size, missing") << QByteArray() << QSize(1000, 700);
}

void TestChartImage::pictureFallsBackToDrawing()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, screen);

    TestFolder folder;
    // The content is written under the very name the load will look for, so "not a picture" tests
    // a failed decode rather than a missing path.
    if (!content.isEmpty())
        folder.write(QStringLiteral("img/qlm/") + PickChartImage(ResolutionKey(screen)) + ".gif", content);

    const QImage chart = LoadChartPicture(folder.path(), screen);
    QCOMPARE(chart.size(), screen);
    // Both images are converted to one format, so only their pixels are compared, whichever format
    // each was made in.
    QCOMPARE(chart.convertToFormat(QImage::Format_RGB32), DrawChart(screen).convertToFormat(QImage::Format_RGB32));
}

QTEST_GUILESS_MAIN(TestChartImage)
#include "tst_chartimage.moc"
