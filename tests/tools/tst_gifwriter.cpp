// The data-set generator's GIF encoding and its pictures by name.

#include "datasetart.h"
#include "gifwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage Decode(const QByteArray &bytes)
{
    return QImage::fromData(bytes, "gif").convertToFormat(QImage::Format_RGB32);
}

// A picture with exactly `colours` different colours in vertical stripes.
QImage Stripes(int colours)
{
    QImage img(colours * 2, 7, QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x) {
        const int i = x / 2;
        const QRgb c = qRgb(i * 37 % 256, i * 101 % 256, i);
        for (int y = 0; y < img.height(); ++y)
            img.setPixel(x, y, c);
    }
    return img;
}

// Flat grounds above and below a smooth gradient of far more than 256
// colours; the lower ground's colour also occurs inside the gradient.
constexpr int GradientTop = 40, GradientBottom = 120;
const QRgb UpperGround = qRgb(0xf6, 0xfa, 0xf4);
const QRgb LowerGround = qRgb(151, 150, 140);

QImage RichPicture()
{
    QImage img(240, 160, QImage::Format_RGB32);
    img.fill(UpperGround);
    for (int y = GradientTop; y < img.height(); ++y)
        for (int x = 0; x < 240; ++x)
            img.setPixel(x, y,
                         y < GradientBottom ? qRgb(60 + x * 190 / 240, 120 + (y - GradientTop), 255 - x) : LowerGround);
    return img;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fewColoursAreKeptExactly_data()
    {
        QTest::addColumn<int>("colours");
        QTest::newRow("two, as in the charts") << 2;
        QTest::newRow("three: palette padded to four") << 3;
        QTest::newRow("a full palette") << 256;
    }

    void fewColoursAreKeptExactly()
    {
        QFETCH(int, colours);
        const QImage source = Stripes(colours);
        const GifWriter::Indexed indexed = GifWriter::Quantize(source);
        QCOMPARE(indexed.palette.size(), colours);
        QString error;
        const QByteArray bytes = GifWriter::Encode(indexed, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        QVERIFY(bytes.startsWith("GIF8"));
        QCOMPARE(Decode(bytes), source);
    }

    // More than 256 colours: the palette is cut to 256, the picture stays
    // close to the original, and a flat ground keeps its exact colour (text
    // and frames drawn on it must not get speckled).
    void richPictureIsReducedFaithfully()
    {
        const QImage source = RichPicture();
        const GifWriter::Indexed indexed = GifWriter::Quantize(source);
        QVERIFY(indexed.palette.size() <= 256);
        const QImage decoded = Decode(GifWriter::Encode(indexed));
        QCOMPARE(decoded.size(), source.size());

        // Dithering trades a little noise per pixel for true colour over an
        // area: pixels stay near, and 8 x 8 blocks average out close to the
        // original (only the gamut's far corners, which no palette mean reaches,
        // keep a small bias).
        double total = 0;
        int worst = 0;
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const QRgb a = source.pixel(x, y), b = decoded.pixel(x, y);
                const int d =
                    qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
                total += d;
                worst = qMax(worst, d);
                if (y < GradientTop || y >= GradientBottom)
                    QCOMPARE(b, a);
            }
        }
        const double mean = total / (source.width() * source.height());
        double blockWorst = 0;
        for (int by = GradientTop; by + 8 <= GradientBottom; by += 8) {
            for (int bx = 0; bx + 8 <= source.width(); bx += 8) {
                double sa[3] = {}, sb[3] = {};
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        const QRgb a = source.pixel(x, y), b = decoded.pixel(x, y);
                        sa[0] += qRed(a), sa[1] += qGreen(a), sa[2] += qBlue(a);
                        sb[0] += qRed(b), sb[1] += qGreen(b), sb[2] += qBlue(b);
                    }
                }
                for (int c = 0; c < 3; ++c)
                    blockWorst = qMax(blockWorst, qAbs(sa[c] - sb[c]) / 64);
            }
        }
        QVERIFY2(mean < 3.0, qPrintable(QString::number(mean)));
        QVERIFY2(worst < 20, qPrintable(QString::number(worst)));
        QVERIFY2(blockWorst < 3.5, qPrintable(QString::number(blockWorst)));
    }

    void transparencyBecomesWhite()
    {
        QImage source(4, 4, QImage::Format_ARGB32);
        source.fill(Qt::transparent);
        source.setPixel(1, 1, qRgba(0, 128, 0, 255));
        const QImage decoded = Decode(GifWriter::Encode(GifWriter::Quantize(source)));
        QCOMPARE(decoded.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(decoded.pixel(1, 1), qRgb(0, 128, 0));
    }

    // The file is readable by every user, also when it replaces one that
    // was not (giflib's own file opening would leave it private).
    void writtenFileIsReadableByAll()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("img/led/1.gif"));
        QVERIFY(GifWriter::WriteGif(Stripes(2), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(GifWriter::WriteGif(Stripes(3), path));
        const QFile::Permissions p = QFileInfo(path).permissions();
        QVERIFY(p.testFlag(QFile::ReadOther));
        QVERIFY(p.testFlag(QFile::ReadGroup));
        QVERIFY(!p.testFlag(QFile::WriteOther));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), Stripes(3));
    }

    void writeFailsIntoAMissingPlace()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("img")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QString error;
        QVERIFY(!GifWriter::WriteGif(Stripes(2), dir.filePath(QStringLiteral("img/hint.gif")), &error));
        QVERIFY(!error.isEmpty());
    }

    void picturesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("listed chart") << "img/qlm/1366.768.gif" << QSize(1366, 768);
        QTest::newRow("any chart size") << "img/qlm/333.222.gif" << QSize(333, 222);
        QTest::newRow("digit") << "img/led/7.gif" << QSize(24, 35);
        QTest::newRow("point") << "img/led/point.gif" << QSize(9, 38);
        QTest::newRow("welcome tip") << "img/imgtipstart.gif" << QSize(234, 30);
        QTest::newRow("pop-up") << "img/startbox.gif" << QSize(257, 195);
        QTest::newRow("advert") << "web/img/ADimg.gif" << QSize(224, 76);
        QTest::newRow("empty chart") << "img/qlm/0.0.gif" << QSize();
        QTest::newRow("digit out of range") << "img/led/12.gif" << QSize();
        QTest::newRow("unknown") << "img/banner.gif" << QSize();
        QTest::newRow("wrong folder") << "web/img/startbox.gif" << QSize();
    }

    void picturesByName()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QString error;
        const QImage picture = DrawDataSetPicture(name, &error);
        if (!size.isValid()) {
            QVERIFY(picture.isNull());
            QVERIFY(error.contains(name));
            return;
        }
        QVERIFY2(!picture.isNull(), qPrintable(error));
        QCOMPARE(picture.size(), size);
    }
};

QTEST_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
