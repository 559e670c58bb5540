/*
 * Checks ParseFeed, IsDefaultFeed and ImageExtension against fixture files and against feeds built
 * in the test itself. WrittenTable gives the expected rows from three parallel lists. NestedFeed
 * writes a feed from that table with one chosen element's content pushed down to a given depth.
 * Each data function names its cases, and the matching slot compares ParseFeed's items, date and
 * picture addresses with the table. Broken fixtures, zone offsets past 14 hours and documents
 * deeper than MaxFeedDepth must each make ParseFeed return an empty optional.
 */
#include "logic/feed/feeddocument.h"
#include "support/fakes.h"
#include "support/testfolder.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace {

// Titles, Colors and Bolds are indexed from 0 to FeedRows - 1, so each must hold at least FeedRows
// entries; 15 are given here. Colors and Bolds mix spellings and blanks, and the parsed color and
// bold are compared with them exactly as written, so these attributes are expected to come back as
// text, unchanged.
const QStringList Titles = {
    QStringLiteral("眼睛保健要点"),     QStringLiteral("远眺图使用说明"), QStringLiteral("护眼小知识"),
    QStringLiteral("每天远眺五分钟"),   QStringLiteral("屏幕亮度怎么调"), QStringLiteral("办公室护眼操"),
    QStringLiteral("儿童视力保护"),     QStringLiteral("夜间用眼提醒"),   QStringLiteral("绿色植物与视力"),
    QStringLiteral("二十分钟休息法"),   QStringLiteral("眼药水的误区"),   QStringLiteral("正确的坐姿"),
    QStringLiteral("电脑距离多远合适"), QStringLiteral("本周壁纸：远山"), QStringLiteral("Quellmor 官方网站"),
};
const QStringList Colors = {"red",   "blue", "green", "gray", "Red",   "",     "purple", "blue",
                            "green", "gray", "red",   "blue", "green", "gray", "red"};
const QStringList Bolds = {"True",  "false", "1", "0", "TRUE",  "",      "yes", "-1",
                           "False", "true",  "0", "1", "false", "False", "True"};

// The table the fixture feeds were written from.
FeedTable WrittenTable()
{
    FeedTable t{};
    // Row i's url ends in i.html, so row 3 gives .../news/3.html.
    for (int i = 0; i < FeedRows; ++i)
        t[i] = {Titles[i], QStringLiteral("http://www.quellmor.example/news/%1.html").arg(i), Colors[i], Bolds[i]};
    return t;
}

// A complete feed written from WrittenTable() and dated newdata. The
// content of one element - "title", "url" or "imgurl" of the news picture's
// item, "extra" (an unknown element in that item) or "root extra" (an unknown
// element beside the
// items) - is `inner` wrapped in as many elements as it takes for the
// document to nest `depth` levels, with a letter of text on each side of
// every wrapper.
QByteArray NestedFeed(const QString &where, int depth, const QString &inner,
                      const QString &newdata = QStringLiteral("2026/12/10 8:30:00"))
{
    // A root extra sits at depth 2 (qlmnews, extra) and every other element at depth 3 (qlmnews,
    // news, element), so the wrappers supply the remaining levels. A title at depth 8 gets 5
    // wrappers, and any depth at or below the element's own gets none.
    const bool inRoot = where == QLatin1String("root extra");
    const int wrappers = std::max(0, depth - (inRoot ? 2 : 3));
    QString nested;
    // Each wrapper adds four characters before the inner text and four after, hence wrappers * 8.
    // At 100000 levels this avoids regrowing a string of about 800 000 characters.
    nested.reserve(wrappers * 8 + inner.size());
    for (int i = 0; i < wrappers; ++i)
        nested += QStringLiteral("a<b>");
    nested += inner;
    for (int i = 0; i < wrappers; ++i)
        nested += QStringLiteral("</b>z");
    // Gives the nested content when this element is the chosen one, else its plain value.
    auto at = [&](const char *name, const QString &plain) { return where == QLatin1String(name) ? nested : plain; };

    const FeedTable table = WrittenTable();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<qlmnews newdata=\"%1\">\n")
                      .arg(newdata);
    // The unknown root element comes before the first news item.
    if (inRoot)
        xml += QStringLiteral("<extra>%1</extra>\n").arg(nested);
    for (int row = 0; row < FeedRows; ++row) {
        // Only the news-picture row gets an imgurl and can carry the unknown element; the advert
        // row gets its own imgurl with a fixed address.
        const bool here = row == NewsPictureRow;
        const FeedItem &item = table[row];
        xml += QStringLiteral("<news><title color=\"%1\" bold=\"%2\">%3</title><url>%4</url>")
                   .arg(item.color, item.bold, here ? at("title", item.title) : item.title,
                        here ? at("url", item.url) : item.url);
        if (here) {
            xml += QStringLiteral("<imgurl>%1</imgurl>")
                       .arg(at("imgurl", QStringLiteral("http://data.quellmor.example/img/news13.jpg")));
            if (where == QLatin1String("extra"))
                xml += QStringLiteral("<extra>%1</extra>").arg(nested);
        }
        if (row == AdvertRow)
            xml += QStringLiteral("<imgurl>http://data.quellmor.example/img/ad14.gif</imgurl>");
        xml += QStringLiteral("</news>\n");
    }
    xml += QStringLiteral("</qlmnews>\n");
    // Encoded as UTF-8 to match the declaration written above.
    return xml.toUtf8();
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
    void readsZonedDate_data();
    void readsZonedDate();
    void nesting_data();
    void nesting();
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
    // What the CDATA title in feed-utf8.xml must read as, with its markup characters kept as text.
    utf8[1].title = QStringLiteral("远眺图使用说明 & <更多>");
    QTest::newRow("utf-8") << "feed-utf8.xml" << utf8 << QDateTime(QDate(2026, 12, 10), QTime(8, 30));

    // The GBK fixture must read as the written table, dated at midnight.
    QTest::newRow("declared GBK") << "feed-gbk.xml" << WrittenTable() << QDateTime(QDate(2026, 12, 10), QTime(0, 0));

    // Labelled gb2312 but holding characters only GBK has.
    FeedTable gbkChars = WrittenTable();
    // Characters only GBK has must still decode under the gb2312 label.
    gbkChars[2].title = QStringLiteral("朱镕基与喆字");
    QTest::newRow("gb2312 label, GBK characters")
        << "feed-gb2312-label.xml" << gbkChars << QDateTime(QDate(2026, 12, 10), QTime(0, 0));
}

void TestFeedDocument::readsWholeFeed()
{
    QFETCH(QString, file);
    QFETCH(FeedTable, table);
    QFETCH(QDateTime, date);

    const QByteArray bytes = ReadFixture(file);
    QVERIFY(!bytes.isEmpty());
    const auto doc = ParseFeed(bytes);
    QVERIFY(doc.has_value());
    for (int row = 0; row < FeedRows; ++row) {
        QCOMPARE(doc->items[row].title, table[row].title);
        QCOMPARE(doc->items[row].url, table[row].url);
        QCOMPARE(doc->items[row].color, table[row].color);
        QCOMPARE(doc->items[row].bold, table[row].bold);
    }
    // Feeds written from this table never count as the default feed.
    QVERIFY(!IsDefaultFeed(doc->items));
    QCOMPARE(doc->date, date);
    QCOMPARE(doc->newsImageUrl, QStringLiteral("http://data.quellmor.example/img/news13.jpg"));
    QCOMPARE(doc->adImageUrl, QStringLiteral("http://data.quellmor.example/img/ad14.gif"));
}

void TestFeedDocument::readsDefaultFeedShape()
{
    const auto doc = ParseFeed(ReadFixture(QStringLiteral("feed-default-shape.xml")));
    QVERIFY(doc.has_value());
    QCOMPARE(doc->newdata, QStringLiteral("2013/1/1"));
    QCOMPARE(doc->items[0].title, Titles[0]);
    QCOMPARE(doc->items[0].url, QStringLiteral("web/html/0.html"));
    QCOMPARE(doc->items[1].color, QStringLiteral("gray"));
    QCOMPARE(doc->items[12].bold, QStringLiteral("False"));
    // The default shape has an empty url in the news-picture row and a fixed title in the advert
    // row.
    QCOMPARE(doc->items[NewsPictureRow].url, QString());
    QCOMPARE(doc->items[AdvertRow].title, QStringLiteral("defaultxml"));
    QVERIFY(IsDefaultFeed(doc->items));
    QCOMPARE(doc->adImageUrl, QStringLiteral("http://data.quellmor.example/img/default14.gif"));
}

void TestFeedDocument::refusesBrokenFeeds_data()
{
    QTest::addColumn<QString>("file");
    // Each name says what is wrong with that fixture; all of them must be refused.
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
    // Only empty.xml may read as empty, so a fixture that failed to load cannot pass as a refused
    // feed.
    QVERIFY(!bytes.isEmpty() || file == QLatin1String("empty.xml"));
    QVERIFY(!ParseFeed(bytes).has_value());
}

void TestFeedDocument::readsZonedDate_data()
{
    QTest::addColumn<QString>("newdata");
    QTest::addColumn<QDateTime>("date"); // invalid: the feed is refused

    // Every accepted offset names the same instant, 00:30 UTC on the tenth.
    const QDateTime utc(QDate(2026, 12, 10), QTime(0, 30), QTimeZone::utc());
    QTest::newRow("+08:00") << "2026-12-10T08:30:00+08:00" << utc;
    QTest::newRow("Z") << "2026-12-10T00:30:00Z" << utc;
    // Basic form with no separators: 19:30 on the ninth at -05:00 plus five hours gives 00:30 UTC
    // on the tenth.
    QTest::newRow("basic form, -0500") << "20261209T193000-0500" << utc;
    // An offset beyond 14 hours refuses the feed, shown by an invalid expected date.
    QTest::newRow("offset past 14 hours") << "2026-12-10T08:30:00+15:00" << QDateTime();
}

void TestFeedDocument::readsZonedDate()
{
    QFETCH(QString, newdata);
    QFETCH(QDateTime, date);

    // The title holds a plain x at depth 3, so only newdata differs from a normal feed.
    const auto doc = ParseFeed(NestedFeed(QStringLiteral("title"), 3, QStringLiteral("x"), newdata));
    QCOMPARE(doc.has_value(), date.isValid());
    if (!doc)
        return;
    QCOMPARE(doc->newdata, newdata);
    QCOMPARE(doc->date, date);
    // The date comes back in local time; it still equals the UTC value because QDateTime compares
    // instants.
    QCOMPARE(doc->date.timeSpec(), Qt::LocalTime);
}

void TestFeedDocument::nesting_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("depth");

    // 3 is the default feed's own depth; the deepest reaches past any stack.
    const QList<int> depths{3, 8, MaxFeedDepth, MaxFeedDepth + 1, 1000, 100000};
    // Five places times six depths gives 30 rows.
    for (const char *where : {"title", "url", "imgurl", "extra", "root extra"}) {
        for (const int depth : depths)
            QTest::addRow("%s, %d levels", where, depth) << QString::fromLatin1(where) << depth;
    }
}

void TestFeedDocument::nesting()
{
    QFETCH(QString, where);
    QFETCH(int, depth);

    // The inner text mixes a comment, a CDATA section and an entity. The expected text drops the
    // comment, keeps the CDATA's characters and decodes &amp; to &.
    const QString inner = QStringLiteral(" 深<!-- note --><![CDATA[<&>]]>&amp;");
    const auto doc = ParseFeed(NestedFeed(where, depth, inner));
    // Any depth past MaxFeedDepth refuses the whole feed, whichever element is deep.
    if (depth > MaxFeedDepth) {
        QVERIFY(!doc.has_value());
        return;
    }
    QVERIFY(doc.has_value());

    // Text of the child elements is part of the element's text, in order.
    const int wrappers = depth - (where == QLatin1String("root extra") ? 2 : 3);
    // Each wrapper adds an a before and a z after, so 5 wrappers read as five a's, the inner text,
    // then five z's. At depth 3 there are no wrappers, and trimming drops the leading blank.
    const QString text =
        QString(wrappers, QLatin1Char('a')) + QStringLiteral(" 深<&>&") + QString(wrappers, QLatin1Char('z'));
    const FeedTable table = WrittenTable();
    QCOMPARE(doc->items[NewsPictureRow].title,
             where == QLatin1String("title") ? text.trimmed() : table[NewsPictureRow].title);
    QCOMPARE(doc->items[NewsPictureRow].url,
             where == QLatin1String("url") ? text.trimmed() : table[NewsPictureRow].url);
    QCOMPARE(doc->newsImageUrl, where == QLatin1String("imgurl")
                                    ? text.trimmed()
                                    : QStringLiteral("http://data.quellmor.example/img/news13.jpg"));
    // The advert row is never the deep one, so its title and picture stay as written in every row.
    QCOMPARE(doc->items[AdvertRow].title, table[AdvertRow].title);
    QCOMPARE(doc->adImageUrl, QStringLiteral("http://data.quellmor.example/img/ad14.gif"));
}

void TestFeedDocument::imageExtension_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("extension");
    QTest::newRow("jpg") << "http://a/img/x.jpg"
                         << ".jpg";
    QTest::newRow("gif") << "http://a/img/x.gif"
                         << ".gif";
    // When an address holds both, .jpg wins, wherever in the address each one stands.
    QTest::newRow("both, jpg wins") << "http://a/x.gif?from=y.jpg"
                                    << ".jpg";
    QTest::newRow("in the middle") << "http://a/x.gif.php?id=3"
                                   << ".gif";
    // Matching is case-sensitive and only .jpg and .gif count; anything else gives an empty
    // extension.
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

QTEST_GUILESS_MAIN(TestFeedDocument)
#include "tst_feeddocument.moc"
