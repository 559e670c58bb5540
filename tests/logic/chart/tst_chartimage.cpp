#include "art/chartart.h"
#include "gifwriter.h"
#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"

#include "support/testfolder.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextStream>

namespace {

// A 2 x 1 GIF: a red pixel left of a blue one.
const QByteArray RedBlueGif =
    QByteArray::fromHex("47494638396102000100f00000ff00000000ff21f90400000000002c000000000200010000020244"
                        "0a003b");

// Set in the environment of a copy of this test that only reports, on its
// standard output, what GetScreenSize() gives on the screen its environment
// describes: the screen and the scaling are fixed when the application
// starts, so each case needs a process of its own.
constexpr char ScreenSizeProbe[] = "QUELLMOR_PRINT_SCREEN_SIZE";

int PrintScreenSize(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QSize size = GetScreenSize();
    QTextStream(stdout) << size.width() << ' ' << size.height() << Qt::endl;
    return 0;
}

// The same for a copy that reports, one line a screen, each screen's pixel
// size and what it shows: "picture" for one of its own, else "drawn".
constexpr char ScreenChoiceProbe[] = "QUELLMOR_PRINT_SCREEN_CHOICES";

int PrintScreenChoices(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize pixels = GetScreenSize(screen);
        out << pixels.width() << 'x' << pixels.height() << ' '
            << (OwnChartPicturePath(QStringLiteral("/p"), pixels).isEmpty() ? "drawn" : "picture") << Qt::endl;
    }
    return 0;
}

// Runs a copy of this test on the offscreen platform with these screens
// (each x, y, width, height in the windowing system's pixels, and its own
// pixel ratio) and Qt's display scaling; returns what the copy printed.
QString RunWithScreens(const QList<QRect> &screens, double platformRatio, const QString &scale, int dpi,
                       const char *probe)
{
    TestFolder folder;
    QJsonArray list;
    int n = 0;
    for (const QRect &r : screens)
        list.append(QJsonObject{
            {"name", QStringLiteral("screen%1").arg(n++)},
            {"x", r.x()},
            {"y", r.y()},
            {"width", r.width()},
            {"height", r.height()},
            {"logicalDpi", dpi},
            {"logicalBaseDpi", 96},
            {"dpr", platformRatio},
        });
    folder.write(QStringLiteral("screens.json"), QJsonDocument(QJsonObject{{"screens", list}}).toJson());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + folder.file(QStringLiteral("screens.json")));
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QString::fromLatin1(probe), QStringLiteral("1"));

    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(QCoreApplication::applicationFilePath(), {});
    if (!copy.waitForFinished(60000) || copy.exitCode() != 0)
        return QStringLiteral("the copy failed");
    return QString::fromLatin1(copy.readAllStandardOutput()).trimmed();
}

// The chart's two colours.
const QRgb Green = DrawChart(QSize(8, 8)).pixel(0, 0);
const QRgb White = qRgb(255, 255, 255);

// Thicknesses of the bands met going from the edge toward the centre along
// a row (or a column) of the chart, up to its middle.
QList<int> BandRuns(const QImage &chart, bool alongRow)
{
    QList<int> runs;
    const int length = alongRow ? chart.width() : chart.height();
    QRgb last = 0;
    for (int i = 0; i < length / 2; ++i) {
        const QRgb c = alongRow ? chart.pixel(i, chart.height() / 2) : chart.pixel(chart.width() / 2, i);
        if (runs.isEmpty() || c != last)
            runs.append(0);
        ++runs.last();
        last = c;
    }
    return runs;
}

// A picture unlike the chart, of the given size, as GIF bytes.
QByteArray PictureGif(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < size.height(); y += 2)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return GifWriter::Encode(GifWriter::Quantize(picture));
}

} // namespace

class TestChartImage : public QObject
{
    Q_OBJECT

private slots:
    void keysInOrder();
    void screenPixels_data();
    void screenPixels();
    void screenSizeOfRealScreen_data();
    void screenSizeOfRealScreen();
    void ownPicture_data();
    void ownPicture();
    void choiceForEachScreen_data();
    void choiceForEachScreen();
    void pictureOnlyAtItsOwnSize_data();
    void pictureOnlyAtItsOwnSize();
    void pictureFallsBackToDrawing_data();
    void pictureFallsBackToDrawing();
    void drawnChartInProportion_data();
    void drawnChartInProportion();
    void chartsMadeOnWorkers();
};

void TestChartImage::keysInOrder()
{
    const QStringList &keys = ChartKeys();
    QCOMPARE(keys.size(), 23);
    QCOMPARE(keys.first(), QStringLiteral("400.240"));
    QCOMPARE(keys.at(12), QStringLiteral("1366.768"));
    QCOMPARE(keys.last(), QStringLiteral("2560.1600"));
    QCOMPARE(ResolutionKey(QSize(1920, 1080)), QStringLiteral("1920.1080"));
}

void TestChartImage::screenPixels_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("plain") << QSize(1920, 1080) << 1.0 << QSize(1920, 1080);
    QTest::newRow("double density") << QSize(1280, 800) << 2.0 << QSize(2560, 1600);
    QTest::newRow("fractional") << QSize(1366, 768) << 1.25 << QSize(1708, 960);
    QTest::newRow("wider than 16 bits") << QSize(40000, 1000) << 1.0 << QSize(32767, 1000);
    QTest::newRow("ratio pushes past 16 bits") << QSize(20000, 20000) << 2.0 << QSize(32767, 32767);
    QTest::newRow("product beyond 32 bits") << QSize(2000000000, 600) << 4.0 << QSize(32767, 2400);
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

void TestChartImage::screenSizeOfRealScreen_data()
{
    QTest::addColumn<QSize>("pixels");         // the screen as the windowing system has it
    QTest::addColumn<double>("platformRatio"); // the windowing system's own pixel ratio
    QTest::addColumn<QString>("scale");        // Qt's display scaling, QT_SCALE_FACTOR
    QTest::addColumn<int>("dpi");              // the screen's logical DPI, which also scales
    QTest::addColumn<QSize>("expected");

    QTest::newRow("unscaled") << QSize(1024, 768) << 1.0 << QString() << 96 << QSize(1024, 768);
    // 2560 / 1.5 = 1706.67, shown as 1707 units, which are 2560.5 pixels.
    QTest::newRow("2560 x 1440 at 150 %") << QSize(2560, 1440) << 1.0 << "1.5" << 96 << QSize(2560, 1440);
    QTest::newRow("2560 x 1600 at 150 %") << QSize(2560, 1600) << 1.0 << "1.5" << 96 << QSize(2560, 1600);
    QTest::newRow("1920 x 1200 at 175 %") << QSize(1920, 1200) << 1.0 << "1.75" << 96 << QSize(1920, 1200);
    QTest::newRow("1366 x 768 at 125 %") << QSize(1366, 768) << 1.0 << "1.25" << 96 << QSize(1366, 768);
    QTest::newRow("150 % from 144 DPI") << QSize(2560, 1440) << 1.0 << QString() << 144 << QSize(2560, 1440);
    QTest::newRow("windowing system ratio 2") << QSize(1280, 800) << 2.0 << QString() << 96 << QSize(2560, 1600);
    QTest::newRow("ratio 2 and 150 %") << QSize(1280, 800) << 2.0 << "1.5" << 96 << QSize(2560, 1600);
    QTest::newRow("wider than 16 bits") << QSize(40000, 1000) << 1.0 << QString() << 96 << QSize(32767, 1000);
}

void TestChartImage::screenSizeOfRealScreen()
{
    QFETCH(QSize, pixels);
    QFETCH(double, platformRatio);
    QFETCH(QString, scale);
    QFETCH(int, dpi);
    QFETCH(QSize, expected);

    TestFolder folder;
    const QJsonObject screen{
        {"name", "test"},
        {"x", 0},
        {"y", 0},
        {"width", pixels.width()},
        {"height", pixels.height()},
        {"logicalDpi", dpi},
        {"logicalBaseDpi", 96},
        {"dpr", platformRatio},
    };
    folder.write(QStringLiteral("screens.json"), QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + folder.file("screens.json"));
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QString::fromLatin1(ScreenSizeProbe), QStringLiteral("1"));

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList sides = QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char(' '));
    QCOMPARE(sides.size(), 2);
    QCOMPARE(QSize(sides[0].toInt(), sides[1].trimmed().toInt()), expected);
}

void TestChartImage::ownPicture_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("own");

    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
    QTest::newRow("smallest, 400 x 240") << QSize(400, 240) << true;
    QTest::newRow("largest, 2560 x 1600") << QSize(2560, 1600) << true;
    QTest::newRow("1366 x 768") << QSize(1366, 768) << true;
    QTest::newRow("4K, 3840 x 2160") << QSize(3840, 2160) << false;
    QTest::newRow("ultrawide, 3440 x 1440") << QSize(3440, 1440) << false;
    QTest::newRow("a pixel short of 1366 x 768") << QSize(1365, 768) << false;
    QTest::newRow("1360 x 768") << QSize(1360, 768) << false;
    QTest::newRow("portrait 1080 x 1920") << QSize(1080, 1920) << false;
    QTest::newRow("portrait 768 x 1366") << QSize(768, 1366) << false;
    // 2880 x 1800 at 200 % is 1440 x 900 units, which has a picture of its
    // own, but the screen's pixels do not.
    QTest::newRow("2880 x 1800") << QSize(2880, 1800) << false;
    QTest::newRow("no screen") << QSize() << false;
}

void TestChartImage::ownPicture()
{
    QFETCH(QSize, pixels);
    QFETCH(bool, own);
    const QString path = OwnChartPicturePath(QStringLiteral("/opt/q"), pixels);
    if (own)
        QCOMPARE(path, QStringLiteral("/opt/q/img/qlm/%1.%2.gif").arg(pixels.width()).arg(pixels.height()));
    else
        QCOMPARE(path, QString());
}

void TestChartImage::choiceForEachScreen_data()
{
    QTest::addColumn<QList<QRect>>("screens"); // in the windowing system's pixels
    QTest::addColumn<double>("platformRatio");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("expected"); // a line a screen: pixels and choice

    const QList<QRect> mixed{QRect(0, 0, 2560, 1600), QRect(2560, 0, 3840, 2160), QRect(6400, 0, 1080, 1920)};
    const QString mixedChoices = QStringLiteral("2560x1600 picture\n3840x2160 drawn\n1080x1920 drawn");
    QTest::newRow("listed, 4K and portrait") << mixed << 1.0 << QString() << mixedChoices;
    // Scaling changes the units, not the pixels: each screen is judged by
    // its real pixels, and 2560 at 150 % (1706.67 units) still has its own.
    QTest::newRow("the same at 150 %") << mixed << 1.0 << "1.5" << mixedChoices;
    QTest::newRow("the same at 125 %") << mixed << 1.0 << "1.25" << mixedChoices;
    QTest::newRow("ultrawide beside 1366 x 768 at 175 %")
        << QList<QRect>{QRect(0, 0, 3440, 1440), QRect(3440, 0, 1366, 768)} << 1.0 << "1.75"
        << QStringLiteral("3440x1440 drawn\n1366x768 picture");
    QTest::newRow("high density: 1280 x 800 units at ratio 2")
        << QList<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)} << 2.0 << QString()
        << QStringLiteral("2560x1600 picture\n3840x2160 drawn");
}

void TestChartImage::choiceForEachScreen()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(double, platformRatio);
    QFETCH(QString, scale);
    QFETCH(QString, expected);
    QCOMPARE(RunWithScreens(screens, platformRatio, scale, 96, ScreenChoiceProbe), expected);
}

void TestChartImage::pictureOnlyAtItsOwnSize_data()
{
    QTest::addColumn<QString>("file");   // under img/qlm/
    QTest::addColumn<QSize>("content");  // the size of the picture written there
    QTest::addColumn<QSize>("screen");   // the screen's pixels
    QTest::addColumn<QString>("listed"); // how drawn.sha256 lists it
    QTest::addColumn<bool>("fromFile");  // the picture is shown, else the chart is drawn

    QTest::newRow("its own size") << "640.480.gif" << QSize(640, 480) << QSize(640, 480) << "" << true;
    // The largest picture used to be stretched to every size without one.
    QTest::newRow("unlisted size") << "2560.1600.gif" << QSize(2560, 1600) << QSize(1360, 768) << "" << false;
    QTest::newRow("portrait") << "2560.1600.gif" << QSize(2560, 1600) << QSize(768, 1366) << "" << false;
    // A file whose size is not the one its name says is not stretched either.
    QTest::newRow("listed name, other size") << "640.480.gif" << QSize(320, 240) << QSize(640, 480) << "" << false;
    // The generator's list names the file with its bytes' hash: the program
    // takes it for its own drawing and draws it (here the file shows
    // something else, so the test can tell which was shown).
    QTest::newRow("listed as drawn") << "640.480.gif" << QSize(640, 480) << QSize(640, 480) << "this" << false;
    QTest::newRow("listed as drawn, binary mark")
        << "640.480.gif" << QSize(640, 480) << QSize(640, 480) << "this, binary" << false;
    // A picture put in place of a listed one no longer has the listed hash.
    QTest::newRow("listed with another hash")
        << "640.480.gif" << QSize(640, 480) << QSize(640, 480) << "another hash" << true;
    QTest::newRow("its hash listed for another file")
        << "640.480.gif" << QSize(640, 480) << QSize(640, 480) << "another name" << true;
}

void TestChartImage::pictureOnlyAtItsOwnSize()
{
    QFETCH(QString, file);
    QFETCH(QSize, content);
    QFETCH(QSize, screen);
    QFETCH(QString, listed);
    QFETCH(bool, fromFile);

    TestFolder folder;
    const QByteArray gif = PictureGif(content);
    QVERIFY(!gif.isEmpty());
    folder.write(QStringLiteral("img/qlm/") + file, gif);
    const QByteArray hash = QCryptographicHash::hash(gif, QCryptographicHash::Sha256).toHex();
    QByteArray list = "0a8c2155b389359366a9d22ee22429681753c90d0968d5fe48f8304252f2f2ed  1024.768.gif\n";
    if (listed == "this")
        list += hash + "  " + file.toUtf8() + "\n";
    else if (listed == "this, binary")
        list += hash + " *" + file.toUtf8() + "\n";
    else if (listed == "another hash")
        list += QByteArray(64, 'e') + "  " + file.toUtf8() + "\n";
    else if (listed == "another name")
        list += hash + "  1920.1080.gif\n";
    folder.write(QStringLiteral("img/qlm/drawn.sha256"), list);

    const QImage chart = LoadChartPicture(folder.path(), screen);
    QCOMPARE(chart.size(), screen);
    QCOMPARE(chart.format(), QImage::Format_RGB32);
    if (fromFile)
        QCOMPARE(chart, QImage::fromData(gif).convertToFormat(QImage::Format_RGB32));
    else
        QCOMPARE(chart, DrawChart(screen));
}

void TestChartImage::pictureFallsBackToDrawing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("screen");

    QTest::newRow("missing") << QByteArray() << QSize(1920, 1080);
    QTest::newRow("not a picture") << QByteArray("GIF89a but then nothing") << QSize(1920, 1080);
    QTest::newRow("unlisted size, missing") << QByteArray() << QSize(1000, 700);
}

void TestChartImage::pictureFallsBackToDrawing()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, screen);

    TestFolder folder;
    if (!content.isEmpty())
        // Where its own picture would be, or in the largest one's place.
        folder.write(QStringLiteral("img/qlm/") +
                         (ChartKeys().contains(ResolutionKey(screen)) ? ResolutionKey(screen) : "2560.1600") + ".gif",
                     content);

    const QImage chart = LoadChartPicture(folder.path(), screen);
    QCOMPARE(chart.size(), screen);
    QCOMPARE(chart.convertToFormat(QImage::Format_RGB32), DrawChart(screen).convertToFormat(QImage::Format_RGB32));
}

void TestChartImage::drawnChartInProportion_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("4K") << QSize(3840, 2160);
    QTest::newRow("ultrawide") << QSize(3440, 1440);
    QTest::newRow("portrait") << QSize(1080, 1920);
    QTest::newRow("2560 x 1600 at 150 %: 1707 x 1067 units") << QSize(1707, 1067);
    QTest::newRow("listed, 1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("odd sides") << QSize(1001, 777);
}

void TestChartImage::drawnChartInProportion()
{
    QFETCH(QSize, size);
    const QImage chart = DrawChart(size);
    QCOMPARE(chart.size(), size);

    // Sharp: the two colours and nothing between them.
    QSet<QRgb> colours;
    for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); ++x)
            colours.insert(chart.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{Green, White}));
    QCOMPARE(chart.pixel(0, 0), Green);

    // Each band is as much wider at the sides than tall at the top as the
    // screen is wider than tall: its rectangle has the screen's proportions,
    // as in every shipped picture, whatever the size. Whole pixels allow a
    // pixel either way on each side.
    const QList<int> widths = BandRuns(chart, true);
    const QList<int> heights = BandRuns(chart, false);
    QCOMPARE(widths.size(), heights.size());
    QVERIFY2(widths.size() >= 10, qPrintable(QString::number(widths.size())));
    const double ratio = double(size.width()) / size.height();
    int outer = 0, outerTop = 0;
    for (int i = 0; i + 1 < widths.size(); ++i) {
        outer += widths[i];
        outerTop += heights[i];
        // The band's inner edge, measured from the screen's edge.
        QVERIFY2(
            qAbs(outer - outerTop * ratio) <= 1 + ratio,
            qPrintable(QStringLiteral("band %1: %2 from the side, %3 from the top").arg(i).arg(outer).arg(outerTop)));
        // The same on the opposite sides, mirrored pixel for pixel.
        const int midRow = size.height() / 2, midColumn = size.width() / 2;
        for (const int x : {outer - 1, outer})
            QCOMPARE(chart.pixel(size.width() - 1 - x, midRow), chart.pixel(x, midRow));
        for (const int y : {outerTop - 1, outerTop})
            QCOMPARE(chart.pixel(midColumn, size.height() - 1 - y), chart.pixel(midColumn, y));
    }
    // Each band thinner than the one outside it, all twenty of them where
    // the screen has room.
    // (A pixel of rounding may make a thin band a pixel thicker.)
    for (int i = 1; i + 1 < heights.size(); ++i)
        QVERIFY(heights[i] <= heights[i - 1] + 1);
}

void TestChartImage::chartsMadeOnWorkers()
{
    TestFolder folder;
    folder.write(QStringLiteral("img/qlm/640.480.gif"), PictureGif(QSize(640, 480)));
    ChartPictures charts(folder.path());
    charts.prepare(QSize(640, 480));
    charts.prepare(QSize(1000, 700));
    charts.prepare(QSize(640, 480)); // made once
    charts.prepare(QSize());
    QCOMPARE(charts.count(), 2);

    QCOMPARE(charts.chart(QSize(640, 480)), LoadChartPicture(folder.path(), QSize(640, 480)));
    QVERIFY(charts.isReady(QSize(640, 480)));
    const QImage drawn = charts.chart(QSize(1000, 700));
    QCOMPARE(drawn, DrawChart(QSize(1000, 700)));
    // One chart shared by every screen of its size.
    QCOMPARE(charts.chart(QSize(1000, 700)).constBits(), drawn.constBits());
    // Not prepared: made when asked.
    QVERIFY(!charts.isReady(QSize(800, 600)));
    QCOMPARE(charts.chart(QSize(800, 600)), DrawChart(QSize(800, 600)));
    QVERIFY(charts.chart(QSize()).isNull());

    charts.keepOnly({QSize(800, 600)});
    QCOMPARE(charts.count(), 1);
    QVERIFY(!charts.isReady(QSize(1000, 700)));
    charts.clear();
    QCOMPARE(charts.count(), 0);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ScreenSizeProbe))
        return PrintScreenSize(argc, argv);
    if (qEnvironmentVariableIsSet(ScreenChoiceProbe))
        return PrintScreenChoices(argc, argv);
    QCoreApplication app(argc, argv);
    TestChartImage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_chartimage.moc"
