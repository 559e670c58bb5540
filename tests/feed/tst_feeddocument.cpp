/*
 * Checks ParseFeed and ImageExtension against fixture files. readsWholeFeed compares every cell of
 * the parsed table, the date and both picture addresses for three encodings of one feed.
 * readsDefaultFeedShape checks a few cells of the default feed. refusesBrokenFeeds expects no
 * document from each damaged fixture, and imageExtension pins down which address endings give
 * ".jpg" or ".gif". The expected tables come from WrittenTable, which rebuilds the table the
 * fixtures were written from.
 */
#include "feed/feeddocument.h"
#include "feedtestsupport.h"

#include <QTest>

namespace {

// Each of the three lists has fifteen entries, and WrittenTable indexes them up to FeedRows, so a
// list shorter than that would run past its end.
const QStringList Titles = {
    QStringLiteral("眼睛保健要点"),     QStringLiteral("远眺图使用说明"), QStringLiteral("护眼小知识"),
    QStringLiteral("每天远眺五分钟"),   QStringLiteral("屏幕亮度怎么调"), QStringLiteral("办公室护眼操"),
    QStringLiteral("儿童视力保护"),     QStringLiteral("夜间用眼提醒"),   QStringLiteral("绿色植物与视力"),
    QStringLiteral("二十分钟休息法"),   QStringLiteral("眼药水的误区"),   QStringLiteral("正确的坐姿"),
    QStringLiteral("电脑距离多远合适"), QStringLiteral("本周壁纸：远山"), QStringLiteral("Quellmor 官方网站"),
};
// Colors and bold flags are the raw strings the feed holds, mixed case and empty ones included;
// readsWholeFeed expects them back unchanged.
const QStringList Colors = {"red",   "blue", "green", "gray", "Red",   "",     "purple", "blue",
                            "green", "gray", "red",   "blue", "green", "gray", "red"};
const QStringList Bolds = {"True",  "false", "1", "0", "TRUE",  "",      "yes", "-1",
                           "False", "true",  "0", "1", "false", "False", "True"};

// The table the fixture feeds were written from.
FeedTable WrittenTable()
{
    FeedTable t{};
    for (int i = 0; i < FeedRows; ++i)
        t[i] = {Titles[i], QStringLiteral("http://www.quellmor.example/news/%1.html").arg(i), Colors[i], Bolds[i]};
    return t;
}

} // namespace

class TestFeedDocument : public QObject
{
    Q_OBJECT
private slots:
    void readsWholeFeed_data();
    void readsWholeFeed();
    void readsDefaultFeedShape();
    void refusesBrokenFeeds_data();
    void refusesBrokenFeeds();
    void imageExtension_data();
    void imageExtension();
};

void TestFeedDocument::readsWholeFeed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FeedTable>("table");
    QTest::addColumn<QDateTime>("date");

    // Row 0 has blanks around its texts, a second title and an unknown
    // element; row 1 a CDATA title with markup characters.
    FeedTable utf8 = WrittenTable();
    // Row 0 is expected exactly as written, so its blanks, second title and unknown element must
    // leave its cells untouched; only row 1's title differs from the written table.
    utf8[1][0] = QStringLiteral("远眺图使用说明 & <更多>");
    // The UTF-8 fixture carries a time of day; the GBK fixtures are expected at midnight of the
    // same day.
    QTest::newRow("utf-8") << "feed-utf8.xml" << utf8 << QDateTime(QDate(2026, 12, 10), QTime(8, 30));

    QTest::newRow("declared GBK") << "feed-gbk.xml" << WrittenTable() << QDateTime(QDate(2026, 12, 10), QTime(0, 0));

    // Labelled gb2312 but holding characters only GBK has.
    FeedTable gbkChars = WrittenTable();
    gbkChars[2][0] = QStringLiteral("朱镕基与喆字");
    QTest::newRow("gb2312 label, GBK characters")
        << "feed-gb2312-label.xml" << gbkChars << QDateTime(QDate(2026, 12, 10), QTime(0, 0));
}

void TestFeedDocument::readsWholeFeed()
{
    QFETCH(QString, file);
    QFETCH(FeedTable, table);
    QFETCH(QDateTime, date);

    const QByteArray bytes = ReadFixture(file);
    // An empty read means the fixture is missing, because ReadFixture returns empty bytes when the
    // file cannot be opened.
    QVERIFY(!bytes.isEmpty());
    const auto doc = ParseFeed(bytes);
    QVERIFY(doc.has_value());
    for (int row = 0; row < FeedRows; ++row) {
        for (int col = 0; col < FeedColumns; ++col)
            QCOMPARE(doc->items[row][col], table[row][col]);
    }
    QCOMPARE(doc->date, date);
    // Both picture addresses are expected to be the same in all three fixtures.
    QCOMPARE(doc->newsImageUrl, QStringLiteral("http://data.quellmor.example/img/news13.jpg"));
    QCOMPARE(doc->adImageUrl, QStringLiteral("http://data.quellmor.example/img/ad14.gif"));
}

void TestFeedDocument::readsDefaultFeedShape()
{
    const auto doc = ParseFeed(ReadFixture(QStringLiteral("feed-default-shape.xml")));
    QVERIFY(doc.has_value());
    QCOMPARE(doc->newdata, QStringLiteral("2013/1/1"));
    QCOMPARE(doc->items[0][0], Titles[0]);
    // The default feed's shape differs from the written table: relative links, an empty link in
    // row 13 and a placeholder title in row 14.
    QCOMPARE(doc->items[0][1], QStringLiteral("web/html/0.html"));
    QCOMPARE(doc->items[1][2], QStringLiteral("gray"));
    QCOMPARE(doc->items[12][3], QStringLiteral("False"));
    QCOMPARE(doc->items[13][1], QString());
    QCOMPARE(doc->items[14][0], QStringLiteral("defaultxml"));
    QCOMPARE(doc->adImageUrl, QStringLiteral("http://data.quellmor.example/img/default14.gif"));
}

void TestFeedDocument::refusesBrokenFeeds_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"broken-14-items.xml", "broken-16-items.xml", "broken-no-title.xml", "broken-no-url.xml",
                             "broken-no-color.xml", "broken-no-bold.xml", "broken-no-imgurl-13.xml",
                             "broken-no-imgurl-14.xml", "broken-newdata-not-date.xml", "broken-no-newdata.xml",
                             "broken-cut.xml", "broken-two-roots.xml", "not-xml.html", "empty.xml"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFeedDocument::refusesBrokenFeeds()
{
    QFETCH(QString, file);
    const QByteArray bytes = ReadFixture(file);
    // Only empty.xml may read as no bytes. Any other empty read is a missing fixture, which would
    // make the refusal below pass for the wrong reason.
    QVERIFY(!bytes.isEmpty() || file == QLatin1String("empty.xml"));
    QVERIFY(!ParseFeed(bytes).has_value());
}

void TestFeedDocument::imageExtension_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("extension");
    QTest::newRow("jpg") << "http://a/img/x.jpg"
                         << ".jpg";
    QTest::newRow("gif") << "http://a/img/x.gif"
                         << ".gif";
    // The extension may sit anywhere in the address, and ".jpg" wins over ".gif" whatever their
    // order; "in the middle" shows it need not end the address.
    QTest::newRow("both, jpg wins") << "http://a/x.gif?from=y.jpg"
                                    << ".jpg";
    QTest::newRow("in the middle") << "http://a/x.gif.php?id=3"
                                   << ".gif";
    // Matching is exact and case-sensitive: ".JPG", ".jpeg" and ".png" all give an empty
    // extension, as does an empty address.
    QTest::newRow("upper-case JPG") << "http://a/x.JPG"
                                    << "";
    QTest::newRow("jpeg") << "http://a/x.jpeg"
                          << "";
    QTest::newRow("png") << "http://a/x.png"
                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFeedDocument::imageExtension()
{
    QFETCH(QString, address);
    QFETCH(QString, extension);
    QCOMPARE(ImageExtension(address), extension);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication for these tests, with no GUI application.
QTEST_GUILESS_MAIN(TestFeedDocument)
#include "tst_feeddocument.moc"
