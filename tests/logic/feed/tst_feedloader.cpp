/*
 * Exercises FeedLoader against a temporary program folder and a local HTTP test server from
 * FeedNetworkFixture, checking which feed ends up in the shared AppState table, when a feed counts
 * as new, and how the news and advert pictures are fetched and kept. Each test first puts fixture
 * files into m_folder or routes on m_server, then builds a FeedLoader over m_state with a context
 * from context(). It then runs LoadFeed either locally, where it must finish before returning, or
 * through loadOverNetwork, which waits for loadFinished. Results are read back from m_state, the
 * runlog settings section, files on disk and the server's request log. init must succeed before
 * each test, and cleanup tears the network down again.
 */
#include "feednetworkfixture.h"
#include "logic/feed/feedloader.h"
#include "logic/feed/feedpicture.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/language.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/fulldisk.h"
#include "support/testfolder.h"
#include "support/testhttpserver.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

// Registering Language lets QTest::addColumn<Language> and QFETCH carry it in data rows.
Q_DECLARE_METATYPE(Language)

// Loading the feed into the table: which file is read, the fallback to the
// default feed, the "newer feed" rule and the two picture downloads.
class TestFeedLoader : public QObject, private FeedNetworkFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void localLoadFinishesBeforeReturning();
    void unreadableFeedFallsBackToDefault_data();
    void unreadableFeedFallsBackToDefault();
    void bothUnreadableLeavesTableEmpty();
    void defaultFeedInTheLanguage_data();
    void defaultFeedInTheLanguage();
    void newerFeed_data();
    void newerFeed();
    void picturesAreSavedWhole_data();
    void picturesAreSavedWhole();
    void wholePictures_data();
    void wholePictures();
    void newdataIsStoredAsADate();
    void readOnlyProgramFolderKeepsDownloadsPerUser();
    void fullDiskKeepsTheDownloadedFiles();

private:
    // Every test shares this 16 KiB argument; the "too big" picture row serves 20 KiB, more than
    // it.
    FeedContext context() { return FeedNetworkFixture::context(16 * 1024); }
    // An absent key reads back as an empty string, so tests can compare stored dates and picture
    // types directly.
    QString runlog(const char *key)
    {
        return m_ini->ReadIni(QStringLiteral("runlog"), QString::fromLatin1(key), QString());
    }
    // The served feed's picture addresses point at the test server.
    QByteArray servedFeed() const
    {
        // The fixture's picture addresses name a fixed host; rewriting every occurrence to the
        // test server's host sends both picture downloads to m_server.
        QByteArray feed = ReadFixture(QStringLiteral("feed-utf8.xml"));
        return feed.replace("data.quellmor.example", m_server->host().toLatin1());
    }
    void loadOverNetwork(FeedLoader &loader);
};

void TestFeedLoader::init()
{
    QVERIFY(setUpNetwork());
}

void TestFeedLoader::cleanup()
{
    tearDownNetwork();
}

// The spy is created before LoadFeed so that an emission made during the call is still counted;
// the wait allows up to 5 seconds for exactly one loadFinished.
void TestFeedLoader::loadOverNetwork(FeedLoader &loader)
{
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);
    QVERIFY(loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
}

void TestFeedLoader::localLoadFinishesBeforeReturning()
{
    // A readable downloaded feed is placed on disk, and row 3 is pre-filled so that the check
    // below shows the table is overwritten rather than merged.
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(QStringLiteral("feed-utf8.xml")));
    m_state.FeedItems[3].title = QStringLiteral("from an earlier load");
    FeedLoader loader(m_state, context());
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);

    // With true the load is local, so the signal must already have fired, and the server must see
    // no request.
    QVERIFY(loader.LoadFeed(true));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[0].title, QStringLiteral("眼睛保健要点"));
    QCOMPARE(m_state.FeedItems[0].url, QStringLiteral("http://www.quellmor.example/news/0.html"));
    QCOMPARE(m_state.FeedItems[3].title, QStringLiteral("每天远眺五分钟"));
    QCOMPARE(m_state.FeedItems[AdvertRow].bold, QStringLiteral("True"));
    QCOMPARE(m_server->requests().size(), 0);
}

void TestFeedLoader::unreadableFeedFallsBackToDefault_data()
{
    // Each row is a downloaded file the loader must reject: not XML, truncated, holding fourteen
    // items, or empty.
    QTest::addColumn<QString>("downloaded");
    QTest::newRow("not XML") << "not-xml.html";
    QTest::newRow("cut short") << "broken-cut.xml";
    QTest::newRow("fourteen items") << "broken-14-items.xml";
    QTest::newRow("empty") << "empty.xml";
}

void TestFeedLoader::unreadableFeedFallsBackToDefault()
{
    QFETCH(QString, downloaded);
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(downloaded));
    FeedLoader loader(m_state, context());
    QVERIFY(loader.LoadFeed(true));
    // On rejection the default feed is loaded instead, and its first link is a relative local page
    // rather than a web address.
    QCOMPARE(m_state.FeedFile, DefaultFeedFile);
    QCOMPARE(m_state.FeedItems[0].url, QStringLiteral("web/html/0.html"));
    QVERIFY(IsDefaultFeed(m_state.FeedItems));
}

// The shipped default feeds as the data set holds them: the one of the
// language in use, the Chinese one where the English is missing; a
// downloaded feed is shown as served, in whatever language it came.
void TestFeedLoader::defaultFeedInTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("englishShipped");
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<QString>("firstHeadline");
    QTest::newRow("Chinese") << Language::Chinese << true << false << "远眺护眼，每天几分钟";
    QTest::newRow("English") << Language::English << true << false << "A few minutes a day for your eyes";
    QTest::newRow("English, none shipped") << Language::English << false << false << "远眺护眼，每天几分钟";
    QTest::newRow("English, a Chinese download") << Language::English << true << true << "眼睛保健要点";
}

void TestFeedLoader::defaultFeedInTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(bool, englishShipped);
    QFETCH(bool, downloaded);
    QFETCH(QString, firstHeadline);
    // Reads a file from the shipped data set, yielding an empty array if it cannot be opened.
    const auto shipped = [](const QString &name) {
        QFile file(TestFolder::dataSetFolder() + QStringLiteral("/web/xml/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Both shipped files must exist, so that a missing one in the data set is not mistaken for the
    // "none shipped" row.
    QVERIFY(!shipped(QStringLiteral("defaultNews.xml")).isEmpty());
    QVERIFY(!shipped(QStringLiteral("en/defaultNews.xml")).isEmpty());
    m_folder->write(QStringLiteral("web/xml/defaultNews.xml"), shipped(QStringLiteral("defaultNews.xml")));
    if (englishShipped)
        m_folder->write(QStringLiteral("web/xml/en/defaultNews.xml"), shipped(QStringLiteral("en/defaultNews.xml")));
    if (downloaded)
        m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(QStringLiteral("feed-utf8.xml")));
    QVERIFY(UseLanguage(language));
    FeedLoader loader(m_state, context());
    // The result is kept, and the language is restored before QVERIFY, so a failed load does not
    // leave English switched on for later tests.
    const bool loaded = loader.LoadFeed(true);
    UseLanguage(Language::Chinese);
    QVERIFY(loaded);
    QCOMPARE(m_state.FeedItems[0].title, firstHeadline);
    // A downloaded feed must win over any default one, whatever the language setting.
    QCOMPARE(IsDefaultFeed(m_state.FeedItems), !downloaded);
}

void TestFeedLoader::bothUnreadableLeavesTableEmpty()
{
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(QStringLiteral("not-xml.html")));
    // The default feed is broken too, so no file on disk can be read.
    m_folder->write(QStringLiteral("web/xml/defaultNews.xml"), ReadFixture(QStringLiteral("broken-no-url.xml")));
    // A stored newdata and a filled first row are set up so the checks can show that the table is
    // cleared while the date and the FeedIsNew flag stay untouched.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newdata"), QStringLiteral("2020/1/1"));
    m_state.FeedItems[0] = {QStringLiteral("old"), QStringLiteral("http://old/"), QStringLiteral("red"),
                            QStringLiteral("True")};
    m_state.FeedIsNew = true;

    FeedLoader loader(m_state, context());
    loadOverNetwork(loader); // the server has no feed: the broken files are all there is
    // An unreadable pair leaves a default-constructed table, not the previous contents.
    QCOMPARE(m_state.FeedItems, FeedTable{});
    QVERIFY(m_state.FeedIsNew); // no feed read: nothing to judge by
    QCOMPARE(runlog("newdata"), QStringLiteral("2020/1/1"));
}

void TestFeedLoader::newerFeed_data()
{
    // A stored date counts as older only on an earlier calendar day; a later time on the same day
    // does not make the feed new, and a missing or unparsable value always does.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<bool>("isNew");
    // The served feed is dated 2026-12-10 08:30.
    QTest::newRow("earlier day") << "2026/12/9 23:59:59" << false << true;
    // Even with an earlier day, a local-only load does not mark the feed new.
    QTest::newRow("earlier day, local only") << "2026/12/9" << true << false;
    QTest::newRow("same day, earlier time") << "2026/12/10 1:00:00" << false << false;
    QTest::newRow("same day, later time") << "2026/12/10 23:00:00" << false << false;
    QTest::newRow("later day") << "2026/12/11" << false << false;
    QTest::newRow("nothing stored") << "" << false << true;
    QTest::newRow("not a date") << "soon" << false << true;
}

void TestFeedLoader::newerFeed()
{
    QFETCH(QString, stored);
    QFETCH(bool, localOnly);
    QFETCH(bool, isNew);

    // The feed is on disk already and was fetched today: only pictures may
    // go over the network.
    m_folder->write(QStringLiteral("web/xml/news.xml"), servedFeed());
    // downdata records the last fetch, so the network load here does not fetch the feed again and
    // only the pictures can cause requests.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/13 8:00:00"));
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newdata"), stored);
    // A stale .png type is stored so the test can see whether it is rewritten from the picture
    // addresses.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newsimgtype"), QStringLiteral(".png"));
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, ReadFixture(QStringLiteral("pic-lime.gif"))});
    // FeedIsNew starts as the opposite of the expected value, so the comparison proves the loader
    // set it.
    m_state.FeedIsNew = !isNew;

    FeedLoader loader(m_state, context());
    if (localOnly)
        QVERIFY(loader.LoadFeed(true));
    else
        loadOverNetwork(loader);

    QCOMPARE(m_state.FeedIsNew, isNew);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[NewsPictureRow].title, QStringLiteral("本周壁纸：远山"));
    if (isNew) {
        // When new, newdata takes the feed's own date text, each picture type comes from its
        // address's extension, and the news picture is fetched before the advert.
        QCOMPARE(runlog("newdata"), QStringLiteral("2026-12-10 08:30:00"));
        QCOMPARE(runlog("newsimgtype"), QStringLiteral(".jpg"));
        QCOMPARE(runlog("adimgtype"), QStringLiteral(".gif"));
        QCOMPARE(m_server->requests(), (QStringList{"/img/news13.jpg", "/img/ad14.gif"}));
        QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
        QCOMPARE(m_folder->read(QStringLiteral("web/img/mainAD.gif")), ReadFixture(QStringLiteral("pic-lime.gif")));
    } else {
        // When not new, nothing is stored, fetched or written.
        QCOMPARE(runlog("newdata"), stored);
        QCOMPARE(runlog("newsimgtype"), QStringLiteral(".png"));
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("web/img/ImgNews.jpg"))));
    }
}

void TestFeedLoader::picturesAreSavedWhole_data()
{
    QTest::addColumn<QByteArray>("adPicture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("adAddress");
    QTest::addColumn<bool>("replaced");
    const QByteArray lime = ReadFixture(QStringLiteral("pic-lime.gif"));
    // Only the complete answer replaces the stored advert; a body without length above the limit,
    // a connection cut mid-body, a server that never answers and a file: address all leave the old
    // picture.
    QTest::newRow("whole") << lime << int(TestHttpServer::Mode::Answer) << "" << true;
    QTest::newRow("too big") << QByteArray(20 * 1024, 'x') << int(TestHttpServer::Mode::AnswerNoLength) << "" << false;
    QTest::newRow("cut") << QByteArray(4096, 'y') << int(TestHttpServer::Mode::Cut) << "" << false;
    QTest::newRow("never sent") << lime << int(TestHttpServer::Mode::Silent) << "" << false;
    QTest::newRow("file address") << lime << int(TestHttpServer::Mode::Answer) << "file:///etc/hosts.gif" << false;
}

void TestFeedLoader::picturesAreSavedWhole()
{
    QFETCH(QByteArray, adPicture);
    QFETCH(int, mode);
    QFETCH(QString, adAddress);
    QFETCH(bool, replaced);

    QByteArray feed = servedFeed();
    if (!adAddress.isEmpty())
        feed.replace(m_server->url(QStringLiteral("/img/ad14.gif")).toUtf8(), adAddress.toUtf8());
    m_server->setRoute(QStringLiteral("/db_qlm/xmldata/news.xml"), {200, feed});
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, adPicture, TestHttpServer::Mode(mode)});
    const QByteArray oldPicture = ReadFixture(QStringLiteral("pic-red.gif"));
    // A different picture is preloaded so a kept or replaced file can be told apart.
    m_folder->write(QStringLiteral("web/img/mainAD.gif"), oldPicture);

    FeedLoader loader(m_state, context());
    loadOverNetwork(loader);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QVERIFY(m_state.FeedIsNew);
    QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
    // The news picture is saved in every row, so a failing advert download does not block the
    // other picture.
    QCOMPARE(m_folder->read(QStringLiteral("web/img/mainAD.gif")), replaced ? adPicture : oldPicture);
    QCOMPARE(m_server->count(QStringLiteral("/img/ad14.gif")), adAddress.isEmpty() ? 1 : 0);
}

void TestFeedLoader::wholePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    const QByteArray gif = ReadFixture(QStringLiteral("pic-lime.gif"));
    const QByteArray jpeg = ReadFixture(QStringLiteral("pic-magenta.jpg"));
    // The PNG is generated in memory at 40 by 30 pixels; the inner block ends the buffer's life
    // before the bytes are used in rows.
    QByteArray png;
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&buffer, "PNG"));
    }
    QVERIFY(!gif.isEmpty() && !jpeg.isEmpty());
    // Each format gets three rows: complete, cut to nine tenths, and short by one byte; "%%" in
    // the row name prints a literal percent sign.
    for (const auto &[name, bytes] : {std::pair{"gif", gif}, std::pair{"jpeg", jpeg}, std::pair{"png", png}}) {
        QTest::addRow("%s whole", name) << bytes << true;
        // A GIF cut this late still decodes in part.
        QTest::addRow("%s cut at 90 %%", name) << bytes.left(bytes.size() * 9 / 10) << false;
        QTest::addRow("%s without its last byte", name) << bytes.chopped(1) << false;
    }
    // Text and empty input must both be rejected as pictures.
    QTest::newRow("not a picture") << QByteArray("<html>portal</html>") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestFeedLoader::wholePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QCOMPARE(IsWholePicture(bytes), whole);
}

void TestFeedLoader::newdataIsStoredAsADate()
{
    // Line breaks around the date pass the date reading; they must not reach
    // the settings file, or the stored date reads back empty and every load
    // counts as new.
    QByteArray feed = servedFeed();
    // The date attribute gains an encoded CR LF, which the XML reader turns into real line-break
    // characters in the value.
    feed.replace("newdata=\"2026-12-10 08:30:00\"", "newdata=\"2026-12-10 08:30:00&#13;&#10;\"");
    // Guards against the replacement silently not matching, which would let the test pass without
    // line breaks.
    QVERIFY(feed.contains("&#13;&#10;"));
    m_server->setRoute(QStringLiteral("/db_qlm/xmldata/news.xml"), {200, feed});
    FeedLoader loader(m_state, context());
    loadOverNetwork(loader);
    QVERIFY(m_state.FeedIsNew);
    QCOMPARE(runlog("newdata"), QStringLiteral("2026-12-10 08:30:00"));
    // The raw settings file is checked, since reading through m_ini could hide the stray breaks.
    QVERIFY(!m_folder->read(QStringLiteral("config.ini")).contains("08:30:00\r\n\r\n"));

    // A second loader on the same state sees the date already stored, so the feed is not new.
    FeedLoader again(m_state, context());
    loadOverNetwork(again); // the same day: fetched already, and not newer
    QVERIFY(!m_state.FeedIsNew);
}

void TestFeedLoader::readOnlyProgramFolderKeepsDownloadsPerUser()
{
    // The test needs a separate folder that can be made read-only, and is skipped where FullDisk
    // cannot provide one.
    FullDisk program;
    if (!program.available())
        QSKIP(qPrintable(program.reason()));
    QDir().mkpath(program.path() + "/web/xml");
    // Only the default feed is copied into the program folder before it is locked.
    QVERIFY(QFile::copy(m_folder->file(QStringLiteral("web/xml/defaultNews.xml")), program.path() + DefaultFeedFile));
    QVERIFY(program.setReadOnly(true));
    TestFolder userConfig, userData;
    Rwini ini(program.path(), userConfig.path(), userData.path());
    // With the program folder unwritable, settings and downloads go to the per-user folders.
    QVERIFY(ini.usesUserCopy());
    QCOMPARE(ini.dataFolder(), userData.path());

    m_server->setRoute(QStringLiteral("/db_qlm/xmldata/news.xml"), {200, servedFeed()});
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, ReadFixture(QStringLiteral("pic-lime.gif"))});
    FeedContext c = context();
    // The fixture context is copied with the settings and program folder swapped for the installed
    // ones.
    FeedContext installed{c.net,          c.connectivity, c.clock,      ini,
                          program.path(), c.dataHost,     c.feedLimits, c.pictureLimits};
    FeedLoader loader(m_state, installed);
    loadOverNetwork(loader);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[NewsPictureRow].title, QStringLiteral("本周壁纸：远山"));
    // The served feed and both pictures land byte for byte in the user data folder.
    QCOMPARE(userData.read(QStringLiteral("web/xml/news.xml")), servedFeed());
    QCOMPARE(userData.read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
    QCOMPARE(userData.read(QStringLiteral("web/img/mainAD.gif")), ReadFixture(QStringLiteral("pic-lime.gif")));

    // The next start reads it from there, with no traffic: downloaded today.
    const int requests = int(m_server->requests().size());
    // Resetting the state ensures the second load's results can only come from the user copy on
    // disk.
    m_state = AppState{};
    FeedLoader next(m_state, installed);
    loadOverNetwork(next);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[NewsPictureRow].title, QStringLiteral("本周壁纸：远山"));
    // The request count must not grow: the download date stored in the user settings marks the
    // feed as already fetched today.
    QCOMPARE(int(m_server->requests().size()), requests);
    // DownloadedFilePath resolves program-relative names to the user data folder.
    QCOMPARE(DownloadedFilePath(ini, program.path(), QStringLiteral("/web/img/mainAD.gif")),
             userData.path() + "/web/img/mainAD.gif");
    program.setReadOnly(false);
}

void TestFeedLoader::fullDiskKeepsTheDownloadedFiles()
{
    FullDisk disk;
    if (!disk.available())
        QSKIP(qPrintable(disk.reason()));
    // The program folder, with its settings, is on the full disk.
    const QByteArray oldFeed = ReadFixture(QStringLiteral("feed-utf8.xml"));
    const QByteArray oldPicture = ReadFixture(QStringLiteral("pic-red.gif"));
    QDir().mkpath(disk.path() + "/web/xml");
    QDir().mkpath(disk.path() + "/web/img");
    // The old feed and advert are written before the disk is filled, so they are the bytes that
    // must survive.
    for (const auto &[file, bytes] : {std::pair{QStringLiteral("/web/xml/news.xml"), oldFeed},
                                      std::pair{QStringLiteral("/web/img/mainAD.gif"), oldPicture}}) {
        QFile f(disk.path() + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray feed = servedFeed();
    // A later date makes the served feed both newer and different in content from the file on
    // disk.
    feed.replace("2026-12-10", "2026-12-12"); // newer, and different from what is on disk
    m_server->setRoute(QStringLiteral("/db_qlm/xmldata/news.xml"), {200, feed});
    disk.fill();

    Rwini ini(disk.path());
    FeedContext c = context();
    FeedContext onFullDisk{c.net, c.connectivity, c.clock, ini, disk.path(), c.dataHost, c.feedLimits, c.pictureLimits};
    FeedLoader loader(m_state, onFullDisk);
    loadOverNetwork(loader);
    auto read = [&](const QString &file) {
        QFile f(disk.path() + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Failed writes on the full disk must leave the earlier files intact, not truncated.
    QCOMPARE(read(QStringLiteral("/web/xml/news.xml")), oldFeed);
    QCOMPARE(read(QStringLiteral("/web/img/mainAD.gif")), oldPicture);
    // The panel shows the feed that came, held in memory.
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    // The table must match a fresh parse of the served bytes even though they could not be saved.
    QCOMPARE(m_state.FeedItems, ParseFeed(feed)->items);
    // The day's feed came, saved or not: no second download today.
    QCOMPARE(ini.ReadIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QString()),
             DateText::DateTimeText(m_clock.now()));
    // Only news.xml may remain in the feed folder, so no partial or temporary files are left
    // behind by the failed save.
    const QStringList leftovers = QDir(disk.path() + "/web/xml").entryList(QDir::Files);
    QCOMPARE(leftovers, QStringList{"news.xml"});
}

QTEST_GUILESS_MAIN(TestFeedLoader)
#include "tst_feedloader.moc"
