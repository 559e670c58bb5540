// The windows' pictures on a scaled screen. The test runs once for each
// scaling (QT_SCALE_FACTOR 1, 1.5 and 2, set by CTest): at 100 % a window
// shows the data set's picture as it is; scaled, the text drawn into the
// main window's face, the pop-up's ground and the chart's tip is as sharp as
// text drawn for the screen, where the 100 % picture scaled up would be
// pixel-doubled or smeared.

#include "art/faceart.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/testfolder.h"
#include "ui/leaveasker.h"
#include "ui/mainform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

const QString Host = QStringLiteral("www.example.test");

class NeverLeave final : public LeaveAsker
{
public:
    bool confirmLeave(QWidget *) override { return false; }
};

double Luma(QRgb c)
{
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Where a text stands on its ground, the pixels it covers are ink, ground,
// or the grey rim between them that antialiasing leaves along its edges.
// Text drawn for the screen has a rim about one screen pixel wide whatever
// the scaling; text scaled up from a smaller picture has a rim as wide as a
// pixel of that picture (pixel-doubled) or wider (smeared).
struct TextEdges
{
    int ink = 0;      // pixels of the text's own colour
    int rim = 0;      // grey pixels between the text and its ground
    int outline = 0;  // ink pixels beside one that is not ink
    // The rim's width in pixels of the screen: grey pixels per pixel of outline.
    double rimWidth() const { return outline ? double(rim) / outline : 100.0; }
};

TextEdges MeasureText(const QImage &picture, const QRect &pixels)
{
    const int w = pixels.width(), h = pixels.height();
    QList<double> luma;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            luma << Luma(picture.pixel(pixels.left() + x, pixels.top() + y));
    QList<double> sorted = luma;
    std::sort(sorted.begin(), sorted.end());
    // The ground covers most of a line of text; the ink is the end of the
    // range farther from it.
    const double ground = sorted[sorted.size() / 2];
    const double dark = sorted.first(), light = sorted.last();
    const double inkLuma = ground - dark > light - ground ? dark : light;
    QList<int> kind(luma.size()); // 0 ground, 1 rim, 2 ink
    for (qsizetype i = 0; i < luma.size(); ++i) {
        const double t = (luma[i] - ground) / (inkLuma - ground);
        kind[i] = t > 0.8 ? 2 : t > 0.25 ? 1 : 0;
    }
    TextEdges edges;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int k = kind[y * w + x];
            if (k == 1)
                ++edges.rim;
            if (k != 2)
                continue;
            ++edges.ink;
            const auto notInk = [&](int nx, int ny) {
                return nx >= 0 && ny >= 0 && nx < w && ny < h && kind[ny * w + nx] != 2;
            };
            if (notInk(x - 1, y) || notInk(x + 1, y) || notInk(x, y - 1) || notInk(x, y + 1))
                ++edges.outline;
        }
    }
    return edges;
}

QRect Pixels(const QRect &units, qreal ratio)
{
    return QRect(QPoint(int(std::ceil(units.left() * ratio)), int(std::ceil(units.top() * ratio))),
                 QPoint(int(std::floor((units.right() + 1) * ratio)) - 1,
                        int(std::floor((units.bottom() + 1) * ratio)) - 1));
}

// The 100 % picture as the screen would show it scaled.
QImage ScaledUp(const QImage &picture, qreal ratio, Qt::TransformationMode mode)
{
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(QSize(int(std::lround(picture.width() * ratio)), int(std::lround(picture.height() * ratio))),
                Qt::IgnoreAspectRatio, mode);
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textIsDrawnForTheScreen_data();
    void textIsDrawnForTheScreen();

private:
    qreal m_ratio = 1;
};

void TestHiDpi::initTestCase()
{
    m_ratio = qApp->devicePixelRatio();
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(m_ratio, asked);
}

void TestHiDpi::textIsDrawnForTheScreen_data()
{
    // Which window, and where a line of text sits in its picture (in the
    // window's units).
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("text");
    QTest::newRow("main window: usage caption") << "main" << QRect(240, 28, 92, 18);
    QTest::newRow("main window: header line") << "main" << QRect(17, 60, 150, 14);
    QTest::newRow("main window: feed tab") << "main" << QRect(18, 202, 96, 17);
    QTest::newRow("main window: footer") << "main" << QRect(470, 430, 190, 17);
    QTest::newRow("pop-up: question") << "popup" << QRect(12, 48, 120, 24);
    QTest::newRow("pop-up: logo") << "popup" << QRect(38, 8, 100, 22);
    QTest::newRow("chart: opening tip") << "chart" << QRect(32, 6, 190, 18);
}

void TestHiDpi::textIsDrawnForTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QRect, text);

    TestFolder folder(TestFolder::WithDataSet);
    AppState state;
    QImage shown;   // what the window shows, at the screen's pixels
    QImage hundred; // the picture a 100 % screen shows
    if (window == QLatin1String("main")) {
        Rwini ini(folder.path());
        mainform w(state, ini, folder.path(), Host);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        shown = w.grab().toImage();
        hundred = DrawMainFace(Host);
    } else if (window == QLatin1String("popup")) {
        startboxform w(state, folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        shown = w.grab().toImage();
        hundred = QImage(folder.file(QStringLiteral("img/startbox.gif")));
    } else {
        SystemClock clock;
        NeverLeave asker;
        showform w(state, clock, folder.path(), asker);
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *tip = w.findChild<QLabel *>(QStringLiteral("ImgTip"));
        QVERIFY(tip);
        QCOMPARE(tip->size(), QSize(234, 30));
        shown = tip->grab().toImage();
        hundred = QImage(folder.file(QStringLiteral("img/imgtipstart.gif")));
        w.close();
    }
    QVERIFY(!hundred.isNull());
    shown = shown.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.devicePixelRatio(), m_ratio);

    if (m_ratio == 1) {
        // Nothing scaled: the window shows the picture itself.
        QCOMPARE(shown.copy(text), hundred.convertToFormat(QImage::Format_RGB32).copy(text));
        return;
    }

    const QRect pixels = Pixels(text, m_ratio);
    const TextEdges sharp = MeasureText(shown, pixels);
    const TextEdges doubled = MeasureText(ScaledUp(hundred, m_ratio, Qt::FastTransformation), pixels);
    const TextEdges smeared = MeasureText(ScaledUp(hundred, m_ratio, Qt::SmoothTransformation), pixels);
    qInfo("%s at %.1fx: grey rim %.2f pixels wide (100 %% picture pixel-doubled %.2f, smoothly scaled %.2f)",
          qPrintable(QString::fromLatin1(QTest::currentDataTag())), m_ratio, sharp.rimWidth(), doubled.rimWidth(),
          smeared.rimWidth());
    // There is text there, about as much ink as the scaled picture has.
    QVERIFY2(sharp.ink > pixels.width() * pixels.height() / 40, "no text in the place measured");
    QVERIFY(sharp.ink + sharp.rim > (doubled.ink + doubled.rim) / 2);
    // Its edges are a screen pixel wide, not a picture pixel scaled.
    const double best = std::min(doubled.rimWidth(), smeared.rimWidth());
    QVERIFY2(sharp.rimWidth() < 0.8 * best, "text edges as wide as the 100 % picture's scaled up");
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
