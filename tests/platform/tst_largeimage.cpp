/*
 * Checks that NewLargeImage gives a QImage that behaves like an ordinary one of the same size and
 * format in line length, pixel access, implicit sharing and lifetime, and that TakeMemoryOf leaves
 * an image's pixels unchanged. The _data slots list sizes and formats, and each test compares its
 * result against a QImage built the usual way.
 */
#include "platform/largeimage.h"

#include <QTest>

class TestLargeImage : public QObject
{
    Q_OBJECT

private slots:
    void newImage_data();
    void newImage();
    void takingMemoryKeepsPixels_data();
    void takingMemoryKeepsPixels();
};

void TestLargeImage::newImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("2560 x 1600") << QSize(2560, 1600) << QImage::Format_RGB32;
    QTest::newRow("odd width") << QSize(1001, 777) << QImage::Format_RGB32;
    QTest::newRow("one pixel") << QSize(1, 1) << QImage::Format_RGB32;
    // Lines of another length than the pixels' own: padded to 32 bits.
    QTest::newRow("8 bits, odd width") << QSize(1001, 3) << QImage::Format_Grayscale8;
    QTest::newRow("24 bits") << QSize(333, 2) << QImage::Format_RGB888;
}

void TestLargeImage::newImage()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);

    QImage image = NewLargeImage(size, format);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    // The line length must equal Qt's own, so code that steps through the bits by bytesPerLine()
    // works on either image; for 1001 Grayscale8 pixels that is 1004 bytes, not 1001.
    QCOMPARE(image.bytesPerLine(), QImage(size, format).bytesPerLine());

    // Every pixel can be written and read back, the last one too: as in an
    // ordinary image.
    QImage ordinary(size, format);
    for (QImage *each : {&image, &ordinary}) {
        each->fill(Qt::red);
        each->setPixelColor(size.width() - 1, size.height() - 1, Qt::blue);
    }
    QCOMPARE(image, ordinary);

    // Copies share it until one is written; the image outlives its copies
    // and they it.
    QImage copy = image;
    QCOMPARE(copy.constBits(), image.constBits());
    copy.setPixelColor(0, 0, Qt::green);
    QVERIFY(copy.constBits() != image.constBits());
    QCOMPARE(image, ordinary);
    QImage kept = image;
    // Dropping the original must not free the buffer that kept still shares, which the comparison
    // below would catch.
    image = QImage();
    QCOMPARE(kept, ordinary);
}

void TestLargeImage::takingMemoryKeepsPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("a screen") << QSize(1920, 1080);
    QTest::newRow("less than a page") << QSize(7, 3);
    QTest::newRow("not page sized") << QSize(1001, 777);
}

void TestLargeImage::takingMemoryKeepsPixels()
{
    QFETCH(QSize, size);
    // An ordinary and a large image go through the same steps; each loop copy shares its image's
    // buffer.
    for (QImage image : {QImage(size, QImage::Format_RGB32), NewLargeImage(size, QImage::Format_RGB32)}) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        // copy() is a deep copy, so before keeps the pixels even if TakeMemoryOf replaces image's
        // buffer.
        const QImage before = image.copy();
        TakeMemoryOf(image);
        QCOMPARE(image, before);
    }
    // A null image must be accepted without failing.
    TakeMemoryOf(QImage()); // nothing to take
}

QTEST_GUILESS_MAIN(TestLargeImage)
#include "tst_largeimage.moc"
