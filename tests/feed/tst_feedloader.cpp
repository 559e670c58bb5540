/*
 * Drives FeedLoader against files written into a test folder and a local TestHttpServer; init sets
 * both up through FeedNetworkFixture for every test function and cleanup tears them down. A
 * local-only load is expected to finish inside LoadFeed, and a network load to emit loadFinished
 * within five seconds. Afterwards each test inspects the shared state's table, file choice and
 * FeedIsNew flag, the runlog keys in the ini, and the paths the server was asked for. servedFeed
 * points the feed's picture addresses at the server, so picture downloads reach it.
 */
#include "core/rwini.h"
#include "feed/feedloader.h"
#include "feednetworkfixture.h"
#include "feedtestsupport.h"
#include "platform/clock.h"
#include "testhttpserver.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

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
    void newerFeed_data();
    void newerFeed();
    void picturesAreSavedWhole_data();
    void picturesAreSavedWhole();

private:
    // The "too big" row of picturesAreSavedWhole sends 20 * 1024 bytes, more than the 16 * 1024
    // given here.
    FeedContext context() { return FeedNetworkFixture::context(16 * 1024); }
    QString runlog(const char *key)
    {
        // An absent key reads as an empty string, so a test can compare against values that were
        // never written.
        return m_ini->ReadIni(QStringLiteral("runlog"), QString::fromLatin1(key), QString());
    }
    // The served feed's picture addresses point at the test server.
    QByteArray servedFeed() const
    {
        QByteArray feed = ReadFixture(QStringLiteral("feed-utf8.xml"));
        return feed.replace("data.quellmor.example", m_server->host().toLatin1());
    }
    void loadOverNetwork(FeedLoader &loader);
};

void TestFeedLoader::init()
{
    // QVERIFY in init abandons the test function when the network fixture cannot be set up.
    QVERIFY(setUpNetwork());
}

void TestFeedLoader::cleanup()
{
    tearDownNetwork();
}

void TestFeedLoader::loadOverNetwork(FeedLoader &loader)
{
    // The spy is attached before LoadFeed, so a finish emitted during the call is still counted.
    // The QTRY macro then runs the event loop for up to 5000 ms until exactly one emission is
    // seen.
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);
    QVERIFY(loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
}

void TestFeedLoader::localLoadFinishesBeforeReturning()
{
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(QStringLiteral("feed-utf8.xml")));
    // A stale cell placed before loading shows that the load overwrites the table; afterwards row
    // 3 must hold the feed's own title.
    m_state.FeedItems[3][0] = QStringLiteral("from an earlier load");
    FeedLoader loader(m_state, context());
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);

    QVERIFY(loader.LoadFeed(true));
    // With local only set, loadFinished has already fired once by the time LoadFeed returns, and
    // the server receives no request.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[0][0], QStringLiteral("眼睛保健要点"));
    QCOMPARE(m_state.FeedItems[0][1], QStringLiteral("http://www.quellmor.example/news/0.html"));
    QCOMPARE(m_state.FeedItems[3][0], QStringLiteral("每天远眺五分钟"));
    QCOMPARE(m_state.FeedItems[14][3], QStringLiteral("True"));
    QCOMPARE(m_server->requests().size(), 0);
}

void TestFeedLoader::unreadableFeedFallsBackToDefault_data()
{
    QTest::addColumn<QString>("downloaded");
    QTest::newRow("not XML") << "not-xml.html";
    QTest::newRow("cut short") << "broken-cut.xml";
    QTest::newRow("fourteen items") << "broken-14-items.xml";
    QTest::newRow("empty") << "empty.xml";
}

void TestFeedLoader::unreadableFeedFallsBackToDefault()
{
    QFETCH(QString, downloaded);
    // This test writes only the downloaded feed; the default feed it falls back to is expected
    // with its relative link in row 0 and placeholder title in row 14.
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(downloaded));
    FeedLoader loader(m_state, context());
    QVERIFY(loader.LoadFeed(true));
    QCOMPARE(m_state.FeedFile, DefaultFeedFile);
    QCOMPARE(m_state.FeedItems[0][1], QStringLiteral("web/html/0.html"));
    QCOMPARE(m_state.FeedItems[14][0], QStringLiteral("defaultxml"));
}

void TestFeedLoader::bothUnreadableLeavesTableEmpty()
{
    m_folder->write(QStringLiteral("web/xml/news.xml"), ReadFixture(QStringLiteral("not-xml.html")));
    m_folder->write(QStringLiteral("web/xml/defaultNews.xml"), ReadFixture(QStringLiteral("broken-no-url.xml")));
    // The stored newdata and the set FeedIsNew flag show that a failed read leaves both untouched,
    // while the table is cleared.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newdata"), QStringLiteral("2020/1/1"));
    m_state.FeedItems[0] = {QStringLiteral("old"), QStringLiteral("http://old/"), QStringLiteral("red"),
                            QStringLiteral("True")};
    m_state.FeedIsNew = true;

    FeedLoader loader(m_state, context());
    loadOverNetwork(loader); // the server has no feed: the broken files are all there is
    // FeedTable{} is the value-initialised table, with every cell an empty string.
    QCOMPARE(m_state.FeedItems, FeedTable{});
    QVERIFY(m_state.FeedIsNew); // no feed read: nothing to judge by
    QCOMPARE(runlog("newdata"), QStringLiteral("2020/1/1"));
}

void TestFeedLoader::newerFeed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<bool>("isNew");
    // The served feed is dated 2026-12-10 08:30.
    QTest::newRow("earlier day") << "2026/12/9 23:59:59" << false << true;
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
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/13 8:00:00"));
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newdata"), stored);
    // The stale ".png" shows whether the load rewrote newsimgtype; it becomes ".jpg" only when the
    // feed counts as new.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("newsimgtype"), QStringLiteral(".png"));
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, ReadFixture(QStringLiteral("pic-lime.gif"))});
    // FeedIsNew starts opposite to the expected value, so the comparison below proves that the
    // load set it.
    m_state.FeedIsNew = !isNew;

    FeedLoader loader(m_state, context());
    if (localOnly)
        QVERIFY(loader.LoadFeed(true));
    else
        loadOverNetwork(loader);

    QCOMPARE(m_state.FeedIsNew, isNew);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[13][0], QStringLiteral("本周壁纸：远山"));
    if (isNew) {
        // When the feed is new, newdata takes the feed's own date in the yyyy-MM-dd hh:mm:ss form
        // rather than the slash form it was compared with. Both pictures are requested, news first
        // and ad second, and saved under fixed names with the extension taken from their
        // addresses.
        QCOMPARE(runlog("newdata"), QStringLiteral("2026-12-10 08:30:00"));
        QCOMPARE(runlog("newsimgtype"), QStringLiteral(".jpg"));
        QCOMPARE(runlog("adimgtype"), QStringLiteral(".gif"));
        QCOMPARE(m_server->requests(), (QStringList{"/img/news13.jpg", "/img/ad14.gif"}));
        QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
        QCOMPARE(m_folder->read(QStringLiteral("web/img/mainAD.gif")), ReadFixture(QStringLiteral("pic-lime.gif")));
    } else {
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
    QTest::newRow("whole") << lime << int(TestHttpServer::Mode::Answer) << "" << true;
    // AnswerNoLength sends no Content-Length, so oversize only shows while the bytes arrive. Cut
    // sends half a body whose header promised all of it, and Silent never answers. In every row
    // but "whole" the old picture must survive.
    QTest::newRow("too big") << QByteArray(20 * 1024, 'x') << int(TestHttpServer::Mode::AnswerNoLength) << "" << false;
    QTest::newRow("cut") << QByteArray(4096, 'y') << int(TestHttpServer::Mode::Cut) << "" << false;
    QTest::newRow("never sent") << lime << int(TestHttpServer::Mode::Silent) << "" << false;
    // A file: address ending in .gif is never fetched: the server sees no request for the ad path,
    // and the old picture stays.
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
    // Unlike newerFeed, no feed is written to disk here; the loader has to fetch it from this
    // route.
    m_server->setRoute(QStringLiteral("/db_qlm/xmldata/news.xml"), {200, feed});
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, adPicture, TestHttpServer::Mode(mode)});
    const QByteArray oldPicture = ReadFixture(QStringLiteral("pic-red.gif"));
    // A different picture already on disk under the ad name is what must remain whenever the
    // download is not whole.
    m_folder->write(QStringLiteral("web/img/mainAD.gif"), oldPicture);

    FeedLoader loader(m_state, context());
    loadOverNetwork(loader);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QVERIFY(m_state.FeedIsNew);
    // Every row serves the news picture whole, so it is replaced in each case.
    QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
    QCOMPARE(m_folder->read(QStringLiteral("web/img/mainAD.gif")), replaced ? adPicture : oldPicture);
    QCOMPARE(m_server->count(QStringLiteral("/img/ad14.gif")), adAddress.isEmpty() ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestFeedLoader)
#include "tst_feedloader.moc"
