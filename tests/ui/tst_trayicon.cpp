#include "ui/drawnicon.h"
#include "ui/trayicon.h"

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <cmath>

// The tray icon's pictures, checked by their pixels.
namespace {

constexpr int Size = 32;

// How far apart two colours are, 0 to 441.
double Distance(QRgb a, QRgb b)
{
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The pixels of a picture near a colour, opaque enough to be seen, in a
// part of it; ringOnly: only along the edge, where the ring runs outside
// the icon.
int Near(const QImage &img, QRgb colour, const QRect &part, double within = 60, bool ringOnly = false)
{
    const int band = Size / 10;
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (ringOnly && x >= band && y >= band && x < Size - band && y < Size - band)
                continue;
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) > 200 && Distance(c, colour) < within)
                ++n;
        }
    }
    return n;
}
int OnRing(const QImage &img, QRgb colour, const QRect &part)
{
    return Near(img, colour, part, 40, true);
}

QImage Drawn(const TrayFace &face, int size = Size)
{
    return DrawTrayFace(face, size).convertToFormat(QImage::Format_ARGB32);
}

// Relative luminance and contrast ratio, as the web's guidelines count them.
double Luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TrayFace Ring(int steps, bool dark = false)
{
    TrayFace face;
    face.ring = steps;
    face.darkPanel = dark;
    return face;
}

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A face drawn at a panel's usual sizes starts no threads (the
    // painter fills a shape of many spans on its worker pool, which then
    // waits half a minute; a stroked ring was one): first, before any other
    // test has drawn.
    void drawnWithoutWorkerThreads()
    {
        QDir tasks(QStringLiteral("/proc/self/task"));
        if (!tasks.exists())
            QSKIP("needs /proc");
        const qsizetype before = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        for (int size : {16, 22, 24})
            for (int steps = 0; steps <= TrayFace::RingSteps; ++steps)
                QVERIFY(!DrawTrayFace(Ring(steps, steps % 2), size).isNull());
        tasks.refresh();
        QCOMPARE(tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), before);
    }

    // The ring fills clockwise from the top: none at 0, the right half at
    // half the steps, all round when full; on either panel.
    void ringFillsClockwise_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light panel") << false;
        QTest::newRow("dark panel") << true;
    }
    void ringFillsClockwise()
    {
        QFETCH(bool, dark);
        const QRgb fill = TrayRingColor(dark);
        const QRect left(0, 0, Size / 2 - 2, Size), right(Size / 2 + 2, 0, Size / 2 - 2, Size);
        const QImage none = Drawn(Ring(0, dark));
        QCOMPARE(OnRing(none, fill, none.rect()), 0);
        const QImage half = Drawn(Ring(TrayFace::RingSteps / 2, dark));
        QVERIFY(OnRing(half, fill, right) > Size);
        QCOMPARE(OnRing(half, fill, left), 0);
        const QImage full = Drawn(Ring(TrayFace::RingSteps, dark));
        QVERIFY(OnRing(full, fill, left) > Size);
        QVERIFY(OnRing(full, fill, right) > Size);
        int previous = 0;
        for (int steps = 1; steps <= TrayFace::RingSteps; ++steps) {
            const int lit = OnRing(Drawn(Ring(steps, dark)), fill, QRect(0, 0, Size, Size));
            QVERIFY2(lit > previous, qPrintable(QStringLiteral("step %1").arg(steps)));
            previous = lit;
        }
    }

    // The ring's colour stands out on its panel (3:1 at least, as for any
    // part of an interface that must be seen), and each panel gets its own.
    void ringSeenOnItsPanel()
    {
        const QRgb lightPanel = qRgb(0xef, 0xef, 0xef), darkPanel = qRgb(0x22, 0x22, 0x22);
        QVERIFY(Contrast(TrayRingColor(false), lightPanel) >= 3.0);
        QVERIFY(Contrast(TrayRingColor(true), darkPanel) >= 3.0);
        QVERIFY(Contrast(TrayMarkColor(), lightPanel) >= 2.5);
        QVERIFY(Contrast(TrayMarkColor(), darkPanel) >= 3.0);
        QVERIFY(Drawn(Ring(6, false)) != Drawn(Ring(6, true)));
    }

    // Paused: the icon is grey, no colour left in it, and less opaque.
    void pausedIsGrey()
    {
        TrayFace paused;
        paused.greyed = true;
        const QImage grey = Drawn(paused);
        const QImage usual = Drawn(Ring(0));
        int coloured = 0, greyOpacity = 0, usualOpacity = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const QColor c = QColor::fromRgba(grey.pixel(x, y));
                if (c.alpha() > 0 && c.hsvSaturation() > 20)
                    ++coloured;
                greyOpacity += c.alpha();
                usualOpacity += qAlpha(usual.pixel(x, y));
            }
        }
        QCOMPARE(coloured, 0);
        QVERIFY(greyOpacity < usualOpacity * 3 / 4);
        QVERIFY(Near(usual, qRgb(0x2f, 0x8f, 0x3a), usual.rect(), 80) > 0); // the usual one is green
    }

    // A waiting reminder: an amber mark at the lower right, a different
    // glyph for each reason, none without one.
    void marks()
    {
        const QRect corner(Size / 2, Size / 2, Size / 2, Size / 2);
        const QRect topLeft(0, 0, Size / 2, Size / 2);
        QCOMPARE(Near(Drawn(TrayFace{}), TrayMarkColor(), corner), 0);
        QList<QImage> drawn;
        for (TrayFace::Mark mark : {TrayFace::Mark::FullScreen, TrayFace::Mark::DoNotDisturb, TrayFace::Mark::Call}) {
            TrayFace face;
            face.mark = mark;
            const QImage img = Drawn(face);
            QVERIFY(Near(img, TrayMarkColor(), corner) > Size);
            QCOMPARE(Near(img, TrayMarkColor(), topLeft), 0);
            for (const QImage &other : std::as_const(drawn))
                QVERIFY(img != other);
            drawn << img;
        }
    }

    // Every size a panel asks for, and sharp on a scaled screen.
    void sizes()
    {
        const QIcon icon = TrayIconFor(Ring(3));
        for (int size : {16, 22, 24, 32, 48, 64})
            QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
        const QImage twice = DrawTrayFace(Ring(3), 22, 2);
        QCOMPARE(twice.size(), QSize(44, 44));
        QCOMPARE(twice.devicePixelRatio(), 2.0);
    }

    // Drawn at the size it is shown, when it is first shown there, and kept:
    // the other sizes the icon offers are never drawn for a tray that shows
    // one.
    void drawnOnlyWhenShown()
    {
        QList<int> drawn;
        const QIcon icon = DrawnIcon(
            [&drawn](int side, qreal ratio) {
                drawn << side;
                return DrawTrayFace(Ring(3), side, ratio);
            },
            {16, 22, 64});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {64, 64}}));
        QCOMPARE(drawn, QList<int>());
        QImage shown(22, 22, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter p(&shown);
        icon.paint(&p, shown.rect());
        p.end();
        QCOMPARE(shown, DrawTrayFace(Ring(3), 22));
        QCOMPARE(icon.pixmap(22, 22).toImage().convertToFormat(shown.format()), shown);
        QCOMPARE(drawn, QList<int>{22});
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
