#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"

#include "support/testfolder.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
    void screenSizeOfRealScreen_data();
    void screenSizeOfRealScreen();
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

void TestChartImage::pictureStretchedToScreen()
{
    TestFolder folder;
    folder.write(QStringLiteral("img/qlm/2560.1600.gif"), RedBlueGif);

    // 1360 x 768 has no picture of its own: the 2560 x 1600 one is stretched.
    const QImage chart = LoadChartPicture(folder.path(), QSize(1360, 768));
    QCOMPARE(chart.size(), QSize(1360, 768));
    QCOMPARE(chart.format(), QImage::Format_RGB32);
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
    QTest::newRow("unlisted size, missing") << QByteArray() << QSize(1000, 700);
}

void TestChartImage::pictureFallsBackToDrawing()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, screen);

    TestFolder folder;
    if (!content.isEmpty())
        folder.write(QStringLiteral("img/qlm/") + PickChartImage(ResolutionKey(screen)) + ".gif", content);

    const QImage chart = LoadChartPicture(folder.path(), screen);
    QCOMPARE(chart.size(), screen);
    QCOMPARE(chart.convertToFormat(QImage::Format_RGB32), DrawChart(screen).convertToFormat(QImage::Format_RGB32));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ScreenSizeProbe))
        return PrintScreenSize(argc, argv);
    QCoreApplication app(argc, argv);
    TestChartImage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_chartimage.moc"
