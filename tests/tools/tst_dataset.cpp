// The data set the build produces in the program folder: pictures, default
// feed and the installed config.ini.

#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "platform/datetext.h"
#include "platform/profilefile.h"
#include "support/testfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Path of a file relative to the built program folder under test.
QString DataFile(const QString &relative)
{
    return TestFolder::dataSetFolder() + QLatin1Char('/') + relative;
}

// The icon theme root under the folder named by QUELLMOR_TEST_ICONS; if that variable is unset
// this yields "/hicolor".
QString IconFolder()
{
    return qEnvironmentVariable("QUELLMOR_TEST_ICONS") + QStringLiteral("/hicolor");
}

// hasImgurl tells an imgurl element that is there but empty from one that is missing.
struct FeedItem
{
    QString title, color, bold, url, imgurl;
    bool hasImgurl = false;
};

// error stays empty when the XML parsed; encoding is what the XML declaration names.
struct Feed
{
    QString newdata;
    QList<FeedItem> items;
    QString error;
    QString encoding;
};

// Reads the feed the way the program's format defines it: the root's
// newdata, its news children in order, each with title (color, bold), url
// and, where present, imgurl.
Feed ReadFeed(const QByteArray &bytes)
{
    Feed feed;
    QXmlStreamReader xml(bytes);
    // Only a document whose first token is the XML declaration reports an encoding.
    if (xml.readNext() == QXmlStreamReader::StartDocument)
        feed.encoding = xml.documentEncoding().toString();
    // No root element at all, e.g. empty or malformed input, ends the read with only the error
    // filled in.
    if (!xml.readNextStartElement()) {
        feed.error = xml.errorString();
        return feed;
    }
    feed.newdata = xml.attributes().value(QLatin1String("newdata")).toString();
    // Children of the root other than news are skipped whole, with everything nested in them.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("news")) {
            xml.skipCurrentElement();
            continue;
        }
        FeedItem item;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("title")) {
                item.color = xml.attributes().value(QLatin1String("color")).toString();
                item.bold = xml.attributes().value(QLatin1String("bold")).toString();
                item.title = xml.readElementText().trimmed();
            } else if (xml.name() == QLatin1String("url")) {
                item.url = xml.readElementText().trimmed();
            } else if (xml.name() == QLatin1String("imgurl")) {
                item.hasImgurl = true;
                item.imgurl = xml.readElementText().trimmed();
            } else {
                xml.skipCurrentElement();
            }
        }
        // An item is kept even when title, url or imgurl is missing; the checks in defaultFeed
        // catch the empty fields.
        feed.items << item;
    }
    // A parse error stops both loops early, so the items read before it are kept beside the error.
    if (xml.hasError())
        feed.error = xml.errorString();
    return feed;
}

bool HasSeveralColours(const QImage &image)
{
    // Converting to RGB32 turns palette indices into real colours, so pixels compare by colour;
    // the scan stops at the first pixel unlike the top-left one, and an image of one colour gives
    // false.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Every other test reads from this folder, so a missing folder stops the run here with a
        // plain message.
        QVERIFY2(QFileInfo(TestFolder::dataSetFolder()).isDir(),
                 "QUELLMOR_TEST_DATA must name the built program folder");
    }

    void picture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Each key is "width.height" of a chart picture: "1024.768" becomes img/qlm/1024.768.gif
        // of 1024×768.
        const char *keys[] = {"400.240",   "640.480",   "800.480",   "800.600",   "1024.600",  "1024.768",
                              "1152.864",  "1280.720",  "1280.768",  "1280.800",  "1280.960",  "1280.1024",
                              "1366.768",  "1400.1050", "1440.900",  "1600.900",  "1600.1200", "1680.1050",
                              "1920.1080", "1920.1200", "2048.1536", "2560.1440", "2560.1600"};
        for (const char *key : keys) {
            const QStringList wh = QString::fromLatin1(key).split(QLatin1Char('.'));
            const QString path = QStringLiteral("img/qlm/%1.gif").arg(QLatin1String(key));
            QTest::newRow(qPrintable(path)) << path << QSize(wh[0].toInt(), wh[1].toInt());
        }
        // The ten LED digits, all 24×35.
        for (int d = 0; d <= 9; ++d) {
            const QString path = QStringLiteral("img/led/%1.gif").arg(d);
            QTest::newRow(qPrintable(path)) << path << QSize(24, 35);
        }
        // Pictures whose sizes follow no naming pattern, listed with their sizes.
        const struct
        {
            const char *path;
            QSize size;
        } others[] = {
            {"img/led/point.gif", {9, 38}},
            {"img/imgtipstart.gif", {234, 30}},
            {"img/imgtip0.gif", {234, 30}},
            {"img/imgtip1.gif", {234, 30}},
            {"img/imgtip2.gif", {234, 30}},
            {"img/startbox.gif", {257, 195}},
            {"img/configchart.gif", {222, 349}},
            {"img/hint.gif", {16, 16}},
            {"web/img/ImgNewsdefault.gif", {220, 151}},
            {"web/img/Newsimg.gif", {220, 151}},
            {"web/img/mainADdefault.gif", {224, 76}},
            {"web/img/ADimg.gif", {224, 76}},
            {"web/img/en/ImgNewsdefault.gif", {220, 151}},
            {"web/img/en/Newsimg.gif", {220, 151}},
            {"web/img/en/mainADdefault.gif", {224, 76}},
            {"web/img/en/ADimg.gif", {224, 76}},
        };
        for (const auto &o : others)
            QTest::newRow(o.path) << QString::fromLatin1(o.path) << o.size;
    }

    // Every picture is a real GIF of its exact size, readable by every user
    // of the machine, and not a blank.
    void picture()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QString file = DataFile(path);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // ReadOther on the file and ReadOther plus ExeOther on its folder: any user can list the
        // folder, enter it and read the file.
        QVERIFY(QFileInfo(file).permissions().testFlag(QFile::ReadOther));
        const QFileInfo folder(QFileInfo(file).path());
        QVERIFY(folder.permissions().testFlag(QFile::ReadOther) && folder.permissions().testFlag(QFile::ExeOther));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("gif"));
        // The reader gives the size from the header before decoding; after the decode the image's
        // own size is checked as well.
        QCOMPARE(reader.size(), size);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        QVERIFY(HasSeveralColours(image));
    }

    // The chart pictures are the chart as the program draws it, and the
    // generator's list says so of each, by the hash of its bytes; the
    // program relies on it to draw them rather than decode them.
    void chartsListedAsDrawn()
    {
        // The list written by the generator, with one "<hash>  <name>" line per drawn chart.
        QFile listFile(DrawnChartsListPath(TestFolder::dataSetFolder()));
        QVERIFY(listFile.open(QIODevice::ReadOnly));
        QVERIFY(listFile.permissions().testFlag(QFile::ReadOther));
        QMap<QString, QByteArray> listed;
        for (const QByteArray &line : listFile.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split(' ');
            // Splitting on single spaces makes sha256sum's two spaces yield an empty middle field:
            // "ab12  400.240.gif" gives "ab12", "" and "400.240.gif".
            QCOMPARE(fields.size(), 3); // "<hash>  <name>", as sha256sum writes it
            listed.insert(QString::fromUtf8(fields[2]), fields[0]);
        }
        // As many entries as chart keys; together with the lookup per key below, no chart goes
        // unlisted.
        QCOMPARE(listed.size(), ChartKeys().size());
        for (const QString &key : ChartKeys()) {
            const QString name = key + QStringLiteral(".gif");
            QFile picture(DataFile(QStringLiteral("img/qlm/") + name));
            QVERIFY2(picture.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray bytes = picture.readAll();
            // QByteArray::toHex writes lowercase, which matches the hashes sha256sum writes.
            QCOMPARE(listed.value(name), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            // The decoded picture must equal, pixel for pixel, the chart DrawChart draws at the
            // size named by its key.
            const QImage decoded = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
            const QStringList wh = key.split(QLatin1Char('.'));
            QVERIFY2(decoded == DrawChart(QSize(wh[0].toInt(), wh[1].toInt())), qPrintable(name));
        }
    }

    // The program icon of the desktop's menu, drawn at each size of the icon
    // theme: a PNG of its exact size that keeps its transparent ground, the
    // chart's bands inside, readable by every user.
    void programIcon_data()
    {
        QTest::addColumn<int>("size");
        // The sizes of the hicolor theme folders checked, one row each.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void programIcon()
    {
        QFETCH(int, size);
        const QString file = IconFolder() + QStringLiteral("/%1x%1/apps/example.quellmor.Quellmor.png").arg(size);
        // Also fails for a missing file, whose permissions come back empty.
        QVERIFY2(QFileInfo(file).permissions().testFlag(QFile::ReadOther), qPrintable(file));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("png"));
        // Converted to ARGB32 so qAlpha reads the real transparency whatever the PNG's own format.
        const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // a rounded corner
        QCOMPARE(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        // The middle pixel must be opaque and clearly green: its green exceeds both red and blue
        // by more than 40.
        const QRgb centre = icon.pixel(size / 2, size / 2);
        QCOMPARE(qAlpha(centre), 255);
        QVERIFY2(qGreen(centre) > qRed(centre) + 40 && qGreen(centre) > qBlue(centre) + 40, "the centre is not green");
        // A pixel on the vertical centre line near the top: the row is size/40, at least 1, so row
        // 1 at 16 px and row 6 at 256 px.
        const QRgb edge = icon.pixel(size / 2, qMax(1, size / 40));
        QCOMPARE(qAlpha(edge), 255);
        QVERIFY2(qGreen(edge) > qRed(edge) + 40, "the outer band is not green");
    }

    // The same icon as SVG: a document of the chart's bands, each green one
    // with a plain green after its blend.
    void programIconSvg()
    {
        QFile file(IconFolder() + QStringLiteral("/scalable/apps/example.quellmor.Quellmor.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("svg"));
        // The SVG must use the 256-unit square coordinate system.
        QCOMPARE(xml.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 256 256"));
        QStringList fills;
        // Every rect in document order, nested ones too, adds its fill.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rect"))
                fills << xml.attributes().value(QLatin1String("fill")).toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(fills.size(), 7);
        for (int i = 0; i < fills.size(); ++i)
            QCOMPARE(fills[i], i % 2 == 0 ? QStringLiteral("url(#g%1) #2f8f3a").arg(i) : QStringLiteral("#ffffff"));
    }

    // Each digit shows its own number: no two digit pictures are alike.
    void ledDigitsDiffer()
    {
        QList<QImage> digits;
        for (int d = 0; d <= 9; ++d)
            digits << QImage(DataFile(QStringLiteral("img/led/%1.gif").arg(d))).convertToFormat(QImage::Format_RGB32);
        // Each pair is compared once, 45 pairs in all, and each digit is checked to have loaded.
        for (int a = 0; a < 10; ++a) {
            QVERIFY(!digits[a].isNull());
            for (int b = a + 1; b < 10; ++b)
                QVERIFY2(digits[a] != digits[b], qPrintable(QStringLiteral("%1 and %2 look alike").arg(a).arg(b)));
        }
    }

    // The English news pictures and adverts carry English captions: they
    // differ from the Chinese ones.
    void englishFeedPictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"ImgNewsdefault.gif", "Newsimg.gif", "mainADdefault.gif", "ADimg.gif"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void englishFeedPictures()
    {
        QFETCH(QString, name);
        // A missing or unreadable file gives a null image, which the check below rejects.
        const QImage chinese(DataFile(QStringLiteral("web/img/") + name));
        const QImage english(DataFile(QStringLiteral("web/img/en/") + name));
        QVERIFY(!chinese.isNull() && !english.isNull());
        QVERIFY(chinese.convertToFormat(QImage::Format_RGB32) != english.convertToFormat(QImage::Format_RGB32));
    }

    // Both default feeds: the Chinese one, and the English one shown when
    // the program speaks English.
    void defaultFeed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << "web/xml/defaultNews.xml" << false;
        QTest::newRow("English") << "web/xml/en/defaultNews.xml" << true;
    }
    void defaultFeed()
    {
        QFETCH(QString, path);
        QFETCH(bool, english);
        QFile file(DataFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The declaration must open the file, so ReadFeed can report its encoding.
        QVERIFY(bytes.startsWith("<?xml"));
        const Feed feed = ReadFeed(bytes);
        QVERIFY2(feed.error.isEmpty(), qPrintable(feed.error));
        // Compared in upper case, since declarations may write the name in either case.
        QCOMPARE(feed.encoding.toUpper(), QStringLiteral("UTF-8"));
        QVERIFY2(DateText::ParseDateTime(feed.newdata).has_value(), qPrintable(feed.newdata));
        QCOMPARE(feed.items.size(), 15);

        const QSet<QString> colours{QStringLiteral("gray"), QStringLiteral("green"), QStringLiteral("red"),
                                    QStringLiteral("blue")};
        for (int i = 0; i < feed.items.size(); ++i) {
            const FeedItem &item = feed.items[i];
            const QByteArray row = QByteArray::number(i);
            QVERIFY2(!item.title.isEmpty(), row);
            // A title with no color attribute gives an empty string, which is not in the set and
            // fails.
            QVERIFY2(colours.contains(item.color), row + ": " + item.color.toUtf8());
            QVERIFY2(DateText::ToBool(item.bold).has_value(), row + ": " + item.bold.toUtf8());
            QVERIFY2(item.url.startsWith(QLatin1String("http://")), row + ": " + item.url.toUtf8());
            // Only the last two items, 13 and 14, must carry an imgurl.
            if (i >= 13) {
                QVERIFY2(item.hasImgurl, row);
                QVERIFY2(item.imgurl.startsWith(QLatin1String("http://")), row + ": " + item.imgurl.toUtf8());
            }
        }
        // The advert row's title marks the feed as the default one.
        QCOMPARE(feed.items[14].title, QStringLiteral("defaultxml"));
        // Only the last item may carry the marker title, not the first.
        QVERIFY(feed.items[0].title != QStringLiteral("defaultxml"));
        // Its headlines in its language only.
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        for (int i = 0; i < 13; ++i)
            QVERIFY2(feed.items[i].title.contains(han) != english, qPrintable(feed.items[i].title));
    }

    // The shipped feed is never newer than the feed date the installed
    // settings record, so it never triggers picture downloads.
    void defaultFeedIsNotNewToTheInstalledSettings()
    {
        QFile feedFile(DataFile(QStringLiteral("web/xml/defaultNews.xml")));
        QFile iniFile(DataFile(QStringLiteral("config.ini")));
        QVERIFY(feedFile.open(QIODevice::ReadOnly));
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        // Only the Chinese default feed is compared with the installed config.ini.
        const auto feedDate = DateText::ParseDateTime(ReadFeed(feedFile.readAll()).newdata);
        const auto seenDate = DateText::ParseDateTime(
            ProfileFile::ReadValue(iniFile.readAll(), QStringLiteral("runlog"), QStringLiteral("newdata")));
        QVERIFY(feedDate && seenDate);
        // The count of days from the date the settings record to the feed's own date must not be
        // positive.
        QVERIFY(DateText::DaysBetween(*seenDate, *feedDate) <= 0);
    }

    void installedConfig_data()
    {
        // low and high are read only for the "int" kind; other rows give 0 for both.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // Ranges are those the settings dialog offers.
        QTest::newRow("delay") << "basec"
                               << "delay"
                               << "int" << 3 << 15;
        QTest::newRow("nexts") << "basec"
                               << "nexts"
                               << "int" << 1 << 5;
        QTest::newRow("wstart") << "basec"
                                << "wstart"
                                << "bool" << 0 << 0;
        QTest::newRow("minop") << "basec"
                               << "minop"
                               << "bool" << 0 << 0;
        QTest::newRow("autohide") << "basec"
                                  << "autohide"
                                  << "bool" << 0 << 0;
        QTest::newRow("starttime") << "runtime"
                                   << "starttime"
                                   << "date" << 0 << 0;
        QTest::newRow("startshow") << "runtime"
                                   << "startshow"
                                   << "date" << 0 << 0;
        QTest::newRow("usetime") << "runtime"
                                 << "usetime"
                                 << "number" << 0 << 0;
        QTest::newRow("alltime") << "runtime"
                                 << "alltime"
                                 << "number" << 0 << 0;
        QTest::newRow("baifenbi") << "runtime"
                                  << "baifenbi"
                                  << "number" << 0 << 0;
        QTest::newRow("downdata") << "runlog"
                                  << "downdata"
                                  << "date" << 0 << 0;
        QTest::newRow("newdata") << "runlog"
                                 << "newdata"
                                 << "date" << 0 << 0;
        QTest::newRow("newsimgtype") << "runlog"
                                     << "newsimgtype"
                                     << "present" << 0 << 0;
        QTest::newRow("adimgtype") << "runlog"
                                   << "adimgtype"
                                   << "present" << 0 << 0;
    }

    // The installed settings hold every key, each with a value that converts
    // to its kind (the picture extensions may be empty).
    void installedConfig()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(int, low);
        QFETCH(int, high);
        QFile file(DataFile(QStringLiteral("config.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Reads from the raw bytes, so each row checks the file exactly as it ships.
        const QString value = ProfileFile::ReadValue(content, section, key);

        if (kind == QLatin1String("present")) {
            // The key line itself must be there, empty or not.
            const QRegularExpression line(QStringLiteral("^\\s*%1\\s*=").arg(key), QRegularExpression::MultilineOption);
            QVERIFY(line.match(QString::fromUtf8(content)).hasMatch());
            QVERIFY(value.isEmpty() || value == QLatin1String(".gif") || value == QLatin1String(".jpg"));
        } else if (kind == QLatin1String("int")) {
            const auto v = DateText::ToInt32(value);
            QVERIFY2(v.has_value(), qPrintable(value));
            // Both bounds are inclusive: delay may be 3 to 15.
            QVERIFY(*v >= low && *v <= high);
        } else if (kind == QLatin1String("bool")) {
            QVERIFY2(DateText::ToBool(value).has_value(), qPrintable(value));
        } else if (kind == QLatin1String("number")) {
            const auto v = DateText::ToDouble(value);
            QVERIFY2(v.has_value(), qPrintable(value));
            QVERIFY(*v >= 0);
        } else {
            QVERIFY2(DateText::ParseDateTime(value).has_value(), qPrintable(value));
        }
    }
};

// Runs the tests with no GUI application object.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
