/*
 * Runs FeedLoader and its FeedDownloader against the local TestHttpServer from FeedNetworkFixture,
 * with the clock and connectivity set by each test. Each case writes the runlog downdata value,
 * maybe adds an older news.xml, sets the server's routes, then asks for a refresh or a load. It
 * then checks which feed file is chosen, how many requests reached the server, what news.xml holds
 * and what downdata now says. Other cases drive HttpFetch alone, break saving to disk, plant stale
 * temporary files, or swap in the plug-in network. init and cleanup rebuild the fixture's folder,
 * ini, server and network around each test function.
 */
#include "feednetworkfixture.h"
#include "logic/feed/feedloader.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/networkaccess.h"
#include "state/language.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/fulldisk.h"
#include "support/testfolder.h"
#include "support/testhttpserver.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The path the downloader requests on the configured host; the language query comes on top of it
// (see feedAddress).
const QString FeedPath = QStringLiteral("/db_qlm/xmldata/news.xml");
// The same moment as the fixture clock's start. init sets it again because tests move the clock
// and the members outlive each test function.
const QDateTime Now(QDate(2026, 12, 13), QTime(9, 0, 0));

// One value per server behaviour in outcome; its switch turns each value into routes.
enum class Server {
    Feed200,
    Feed404,
    Silent,
    Trickle,
    TooBigDeclared,
    TooBigStreamed,
    Cut,
    NotAFeed,
    RedirectSameScheme,
    RedirectToFile,
    Down,
    GzipFeed,
    GzipBadCheck,
    GzipCut,
    NotGzip,
    GzipBomb,
};

} // namespace

// Lets these enums serve as QTest data columns.
Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(Language)

// The feed download's outcome table, run against a real HTTP server on this
// machine, with connectivity and time in the test's hands.
class TestFeedDownload : public QObject, private FeedNetworkFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outcome_data();
    void outcome();
    void feedAddress_data();
    void feedAddress();
    void localLoadAsksOnlyWhenItMatters();
    void twoLoadsOnADay_data();
    void twoLoadsOnADay();
    void clockSetBackWaitsForStoredDay();
    void secondNetworkLoadIsRefused();
    void tableStaysWholeWhileLoading();
    void contentErrorFailsTheFetch_data();
    void contentErrorFailsTheFetch();
    void brokenCompressedPictureKeepsTheOldOne_data();
    void brokenCompressedPictureKeepsTheOldOne();
    void unsavedDownloadCountsForTheDay_data();
    void unsavedDownloadCountsForTheDay();
    void unsavedPictureIsTold();
    void staleTemporariesAreRemoved();
    void networkFromThePlugin();
    void noNetworkPluginFetchesNothing();

private:
    // Pictures are limited to 64 KiB in these tests, the same as the feed limit.
    FeedContext context() { return FeedNetworkFixture::context(64 * 1024); }
    QString refresh(FeedDownloader &downloader, bool localOnly);
    QString downdata() { return m_ini->ReadIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QString()); }

    // Read once when the test object is made and shared by every test function; init fails at once
    // if either read is empty.
    const QByteArray m_goodFeed = ReadFixture(QStringLiteral("feed-utf8.xml"));
    const QByteArray m_oldFeed = ReadFixture(QStringLiteral("feed-gbk.xml"));
};

void TestFeedDownload::init()
{
    QVERIFY(!m_goodFeed.isEmpty() && !m_oldFeed.isEmpty());
    QVERIFY(setUpNetwork());
    m_clock.setNow(Now);
}

void TestFeedDownload::cleanup()
{
    tearDownNetwork();
}

// The answer may come at once or later from the event loop after a fetch. qWaitFor runs the loop
// until the callback has set chosen or five seconds pass. The fallback text matches no feed file
// name, so a missing answer fails the caller's comparison.
QString TestFeedDownload::refresh(FeedDownloader &downloader, bool localOnly)
{
    std::optional<QString> chosen;
    downloader.RefreshFeedIfDue(localOnly, [&chosen](const QString &file) { chosen = file; });
    if (!QTest::qWaitFor([&chosen] { return chosen.has_value(); }, 5000))
        return QStringLiteral("(no answer)");
    return *chosen;
}

void TestFeedDownload::outcome_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<QString>("lastDownload");
    QTest::addColumn<bool>("haveDownloaded"); // news.xml from an earlier day is on disk
    QTest::addColumn<Server>("server");
    QTest::addColumn<QString>("feedFile");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("saved"); // news.xml now holds the served feed, downdata = now

    // One second before midnight on the day before Now, so any download is due.
    const QString yesterday = QStringLiteral("2026/12/12 23:59:59");
    const QString news = DownloadedFeedFile;
    const QString dflt = DefaultFeedFile;
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Offline, even a downloaded news.xml is passed over for the default feed, and the server is
    // never asked.
    row("offline, downloaded feed on disk")
        << false << false << yesterday << true << Server::Feed200 << dflt << 0 << false;
    row("local only") << true << true << yesterday << true << Server::Feed200 << news << 0 << false;
    row("local only, nothing downloaded")
        << true << true << yesterday << false << Server::Feed200 << dflt << 0 << false;
    row("downloaded earlier today") << true << false << "2026/12/13 8:00:00" << true << Server::Feed200 << news << 0
                                    << false;
    // A download is due only on a later calendar day; a stored time later than Now but on the same
    // day asks nothing.
    row("stored time later today") << true << false << "2026/12/13 23:00:00" << true << Server::Feed200 << news << 0
                                   << false;
    // A stored day after today, as when the clock has been set back, also waits, and news.xml is
    // kept.
    row("clock set back before stored day")
        << true << false << "2026/12/14 7:00:00" << true << Server::Feed200 << news << 0 << false;
    row("due, 200") << true << false << yesterday << true << Server::Feed200 << news << 1 << true;
    row("never downloaded, 200") << true << false << "" << false << Server::Feed200 << news << 1 << true;
    // An unreadable stored value counts as never downloaded.
    row("stored value not a date, 200") << true << false << "someday" << false << Server::Feed200 << news << 1 << true;
    // The 302 and the moved feed count as two requests.
    row("redirect, same scheme") << true << false << yesterday << false << Server::RedirectSameScheme << news << 2
                                 << true;
    // A failed answer keeps news.xml and its day; with nothing downloaded, the default feed is
    // chosen.
    row("404, downloaded feed kept") << true << false << yesterday << true << Server::Feed404 << news << 1 << false;
    row("404, nothing downloaded") << true << false << yesterday << false << Server::Feed404 << dflt << 1 << false;
    // The server is closed before the load, so no request is recorded.
    row("server down") << true << false << yesterday << true << Server::Down << news << 0 << false;
    // Both end at the short fixture limits, and the old news.xml is chosen.
    row("never answers") << true << false << yesterday << true << Server::Silent << news << 1 << false;
    row("answers a byte at a time") << true << false << yesterday << true << Server::Trickle << news << 1 << false;
    // The redirect to a file: URL is not followed: one request, and the old file stays.
    row("redirect to a file") << true << false << yesterday << true << Server::RedirectToFile << news << 1 << false;
    // In these rows a body arrived but was refused, and the default feed is chosen even though
    // news.xml is on disk.
    row("200, declared too big") << true << false << yesterday << true << Server::TooBigDeclared << dflt << 1 << false;
    row("200, grows too big") << true << false << yesterday << true << Server::TooBigStreamed << dflt << 1 << false;
    row("200, cut in the middle") << true << false << yesterday << true << Server::Cut << dflt << 1 << false;
    row("200, not a feed") << true << false << yesterday << true << Server::NotAFeed << dflt << 1 << false;
    // A gzip body is inflated, and the plain feed bytes are what is saved.
    row("200, gzip") << true << false << yesterday << true << Server::GzipFeed << news << 1 << true;
    row("200, gzip checksum wrong") << true << false << yesterday << true << Server::GzipBadCheck << dflt << 1 << false;
    row("200, gzip stream cut") << true << false << yesterday << true << Server::GzipCut << dflt << 1 << false;
    row("200, declared gzip, sent plain")
        << true << false << yesterday << true << Server::NotGzip << dflt << 1 << false;
    row("200, gzip bomb") << true << false << yesterday << true << Server::GzipBomb << dflt << 1 << false;
}

void TestFeedDownload::outcome()
{
    QFETCH(bool, online);
    QFETCH(bool, localOnly);
    QFETCH(QString, lastDownload);
    QFETCH(bool, haveDownloaded);
    QFETCH(Server, server);
    QFETCH(QString, feedFile);
    QFETCH(int, requests);
    QFETCH(bool, saved);

    m_connectivity.setOnline(online);
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), lastDownload);
    if (haveDownloaded)
        m_folder->write(QStringLiteral("web/xml/news.xml"), m_oldFeed);
    const QByteArray defaultFeed = m_folder->read(QStringLiteral("web/xml/defaultNews.xml"));

    // 102 400 bytes, past the 65 536-byte feed limit that context() sets.
    QByteArray big(100 * 1024, 'x');
    switch (server) {
    case Server::Feed200:
        m_server->setRoute(FeedPath, {200, m_goodFeed});
        break;
    case Server::Feed404:
        m_server->setRoute(FeedPath, {404, m_goodFeed});
        break;
    case Server::Silent:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Silent});
        break;
    case Server::Trickle:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Trickle});
        break;
    case Server::TooBigDeclared:
        m_server->setRoute(FeedPath, {200, big});
        break;
    case Server::TooBigStreamed:
        m_server->setRoute(FeedPath, {200, big, TestHttpServer::Mode::AnswerNoLength});
        break;
    case Server::Cut:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Cut});
        break;
    case Server::NotAFeed:
        m_server->setRoute(FeedPath, {200, ReadFixture(QStringLiteral("not-xml.html"))});
        break;
    case Server::RedirectSameScheme:
        // The Location header points at the same server over http.
        m_server->setRoute(FeedPath, {302, {}, TestHttpServer::Mode::Answer, m_server->url("/moved.xml").toLatin1()});
        m_server->setRoute(QStringLiteral("/moved.xml"), {200, m_goodFeed});
        break;
    case Server::RedirectToFile:
        m_server->setRoute(FeedPath, {302, {}, TestHttpServer::Mode::Answer, "file:///etc/passwd"});
        break;
    case Server::Down:
        // With the listener closed, the connection fails before any request is read.
        m_server->close();
        break;
    case Server::GzipFeed:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Gzip});
        break;
    case Server::GzipBadCheck:
        // Blank lines after the feed are still a good feed; they let all of
        // the feed itself inflate and be read before the checksum is found
        // wrong.
        m_server->setRoute(FeedPath,
                           {200, m_goodFeed + QByteArray(16 * 1024, '\n'), TestHttpServer::Mode::GzipBadCheck});
        break;
    case Server::GzipCut:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::GzipCut});
        break;
    case Server::NotGzip:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::NotGzip});
        break;
    case Server::GzipBomb:
        m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::GzipBomb});
        break;
    }

    // Built after the ini and files are in place, so the loader sees them.
    FeedLoader loader(m_state, context());
    QCOMPARE(refresh(loader.downloader(), localOnly), feedFile);
    QCOMPARE(m_server->requests().size(), requests);

    const QByteArray onDisk = m_folder->read(QStringLiteral("web/xml/news.xml"));
    if (saved) {
        // The saved bytes equal the served feed, gzip included, and downdata holds Now in DateText
        // form.
        QCOMPARE(onDisk, m_goodFeed);
        QCOMPARE(downdata(), DateText::DateTimeText(Now));
    } else {
        // A failed or skipped download leaves the file as it was, never half.
        QCOMPARE(onDisk, haveDownloaded ? m_oldFeed : QByteArray());
        QCOMPARE(downdata(), lastDownload);
    }
    // No row may change the default feed.
    QCOMPARE(m_folder->read(QStringLiteral("web/xml/defaultNews.xml")), defaultFeed);
}

// Offline or online, a local load without a downloaded feed reads the
// default one: only when news.xml is there does the answer matter.
void TestFeedDownload::localLoadAsksOnlyWhenItMatters()
{
    m_connectivity.setOnline(false);
    // The connectivity fake lives across test functions, so its asked count is measured from here.
    const int before = m_connectivity.asked();
    FeedLoader loader(m_state, context());
    QCOMPARE(refresh(loader.downloader(), true), DefaultFeedFile);
    // With no news.xml, the default feed is the only choice and connectivity is not asked.
    QCOMPARE(m_connectivity.asked(), before);
    m_folder->write(QStringLiteral("web/xml/news.xml"), m_oldFeed);
    QCOMPARE(refresh(loader.downloader(), true), DefaultFeedFile); // offline: the default feed
    // Once news.xml exists, each local load asks connectivity once; offline, the default feed is
    // picked.
    QCOMPARE(m_connectivity.asked(), before + 1);
    m_connectivity.setOnline(true);
    QCOMPARE(refresh(loader.downloader(), true), DownloadedFeedFile);
}

// The request names the language of the windows, so that a server can
// serve the feed in either.
void TestFeedDownload::feedAddress_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("query");
    QTest::newRow("Chinese") << Language::Chinese << "lang=zh-CN";
    QTest::newRow("English") << Language::English << "lang=en";
}

void TestFeedDownload::feedAddress()
{
    QFETCH(Language, language);
    QFETCH(QString, query);
    // Set before the loader is built, so its address carries this language.
    QVERIFY(UseLanguage(language));
    FeedLoader loader(m_state, context());
    QCOMPARE(loader.downloader().feedAddress(), QUrl(m_server->url(FeedPath + '?' + query)));
    m_connectivity.setOnline(true);
    m_server->setRoute(FeedPath, {200, m_goodFeed});
    const QString chosen = refresh(loader.downloader(), false);
    // Chinese is restored before any comparison, because a failing QCOMPARE returns at once and
    // would leave English set for later test functions.
    UseLanguage(Language::Chinese);
    QCOMPARE(chosen, DownloadedFeedFile);
    // requests() records the path alone and queries() the query, one entry per request.
    QCOMPARE(m_server->requests(), QStringList{FeedPath});
    QCOMPARE(m_server->queries(), QStringList{query});
}

void TestFeedDownload::twoLoadsOnADay_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::newRow("first succeeds, second stays local") << 200 << 1;
    QTest::newRow("first fails, second tries again") << 404 << 2;
}

void TestFeedDownload::twoLoadsOnADay()
{
    QFETCH(int, status);
    QFETCH(int, requests);
    // Yesterday at 9:00, so the first refresh at Now, 9:00 on the 13th, is due.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/12 9:00:00"));
    m_server->setRoute(FeedPath, {status, m_goodFeed});

    FeedLoader loader(m_state, context());
    refresh(loader.downloader(), false);
    // Three hours on is 12:00 the same day. A 200 wrote today's date, so the second refresh stays
    // local; a 404 left yesterday's date, so it asks again.
    m_clock.advance(3 * 3600);
    const QString second = refresh(loader.downloader(), false);
    QCOMPARE(m_server->requests().size(), requests);
    // With no news.xml on disk, a failed day falls back to the default feed.
    QCOMPARE(second, status == 200 ? DownloadedFeedFile : DefaultFeedFile);
}

void TestFeedDownload::clockSetBackWaitsForStoredDay()
{
    // The stored value is two days ahead of Now.
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/15 10:00:00"));
    m_server->setRoute(FeedPath, {200, m_goodFeed});
    FeedLoader loader(m_state, context());

    // Neither the 13th nor the last second of the stored day itself is later than the stored day,
    // so nothing is asked.
    for (const QDateTime &t : {Now, QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59))}) {
        m_clock.setNow(t);
        refresh(loader.downloader(), false);
        QCOMPARE(m_server->requests().size(), 0);
    }
    // One second into the 16th the download is due. downdata is then written with an unpadded
    // hour.
    m_clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)));
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(downdata(), QStringLiteral("2026/12/16 0:00:01"));
}

void TestFeedDownload::secondNetworkLoadIsRefused()
{
    // A server that never answers keeps the first load busy until the feed limits end it.
    m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Silent});
    FeedLoader loader(m_state, context());
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);

    QVERIFY(loader.LoadFeed(false));
    QVERIFY(loader.busy());
    // A second network load while busy returns false and starts nothing.
    QVERIFY(!loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QVERIFY(!loader.busy());
    QCOMPARE(m_server->requests().size(), 1);
    // A short wait shows the refused call emits no loadFinished of its own.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    // Once it has finished, the next one is let through.
    QVERIFY(loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
    QCOMPARE(m_server->requests().size(), 2);
}

void TestFeedDownload::tableStaysWholeWhileLoading()
{
    // A slow server keeps the load open; readers meanwhile see the previous
    // table, and a local-only load in between runs whole.
    m_server->setRoute(FeedPath, {200, m_goodFeed, TestHttpServer::Mode::Trickle});
    FeedLoader loader(m_state, context());
    // A local load finishes at once; without news.xml it picks the default feed.
    QVERIFY(loader.LoadFeed(true));
    QCOMPARE(m_state.FeedFile, DefaultFeedFile);
    QVERIFY(IsDefaultFeed(m_state.FeedItems));
    const FeedTable before = m_state.FeedItems;

    QSignalSpy finished(&loader, &FeedLoader::loadFinished);
    QVERIFY(loader.LoadFeed(false));
    // Once the slow request has reached the server, the shared table still holds what the local
    // load set.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 5000);
    QCOMPARE(m_state.FeedItems, before);

    m_folder->write(QStringLiteral("web/xml/news.xml"), m_oldFeed);
    // A local load is accepted while the network load runs and finishes before returning, so
    // loadFinished has fired once here.
    QVERIFY(loader.LoadFeed(true));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems[0].title, QStringLiteral("眼睛保健要点"));

    // The trickling answer ends at the limits; the downloaded file on disk is chosen and left
    // unchanged.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile); // timed out: the file on disk is chosen
    QCOMPARE(m_folder->read(QStringLiteral("web/xml/news.xml")), m_oldFeed);
}

void TestFeedDownload::contentErrorFailsTheFetch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("outcome");
    using Mode = TestHttpServer::Mode;
    QTest::newRow("gzip") << 200 << int(Mode::Gzip) << int(FetchResult::Finished);
    QTest::newRow("gzip checksum wrong") << 200 << int(Mode::GzipBadCheck) << int(FetchResult::Failed);
    QTest::newRow("declared gzip, sent plain") << 200 << int(Mode::NotGzip) << int(FetchResult::Failed);
    QTest::newRow("gzip bomb") << 200 << int(Mode::GzipBomb) << int(FetchResult::Failed);
    QTest::newRow("404") << 404 << int(Mode::Answer) << int(FetchResult::Failed);
    QTest::newRow("500") << 500 << int(Mode::Answer) << int(FetchResult::Failed);
}

// Whatever Qt calls an error ends the fetch as failed, with no body handed
// on, even where the status line said 200; the status is kept to tell why.
void TestFeedDownload::contentErrorFailsTheFetch()
{
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(int, outcome);
    // Padded like the gzip checksum row of outcome, so the whole feed is sent before any trailing
    // fault.
    const QByteArray body = m_goodFeed + QByteArray(16 * 1024, '\n');
    m_server->setRoute(QStringLiteral("/data"), {status, body, TestHttpServer::Mode(mode)});

    HttpFetch fetch(*m_net);
    std::optional<FetchResult> result;
    // Limits well above the fixture's, so only the content decides the outcome.
    fetch.start(QUrl(m_server->url(QStringLiteral("/data"))), FetchLimits{2000, 5000, 1024 * 1024},
                [&result](const FetchResult &r) { result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 6000);
    QCOMPARE(int(result->outcome), outcome);
    QCOMPARE(result->status, status);
    // Any outcome but Finished hands on an empty body, while status still shows the server's code.
    QCOMPARE(result->body, outcome == FetchResult::Finished ? body : QByteArray());
}

void TestFeedDownload::brokenCompressedPictureKeepsTheOldOne_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("replaced");
    using Mode = TestHttpServer::Mode;
    QTest::newRow("gzip") << int(Mode::Gzip) << true;
    QTest::newRow("gzip checksum wrong") << int(Mode::GzipBadCheck) << false;
    QTest::newRow("declared gzip, sent plain") << int(Mode::NotGzip) << false;
    QTest::newRow("gzip bomb") << int(Mode::GzipBomb) << false;
    QTest::newRow("gzip stream cut") << int(Mode::GzipCut) << false;
}

// The feed arrives whole and is new, so both pictures are fetched; the one
// whose body breaks while it inflates leaves the picture on disk alone.
void TestFeedDownload::brokenCompressedPictureKeepsTheOldOne()
{
    QFETCH(int, mode);
    QFETCH(bool, replaced);
    QByteArray feed = m_goodFeed;
    // Picture addresses in the feed are pointed at the test server instead of their own host.
    feed.replace("data.quellmor.example", m_server->host().toLatin1());
    const QByteArray newsPicture = ReadFixture(QStringLiteral("pic-magenta.jpg"));
    const QByteArray adPicture = ReadFixture(QStringLiteral("pic-lime.gif"));
    const QByteArray oldPicture = ReadFixture(QStringLiteral("pic-red.gif"));
    m_server->setRoute(FeedPath, {200, feed});
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, newsPicture});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, adPicture, TestHttpServer::Mode(mode)});
    // An older advert picture, which a failed fetch must leave in place.
    m_folder->write(QStringLiteral("web/img/mainAD.gif"), oldPicture);

    FeedLoader loader(m_state, context());
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);
    QVERIFY(loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    // The advert picture is requested once, with no retry after a failure.
    QCOMPARE(m_server->count(QStringLiteral("/img/ad14.gif")), 1);
    // The news picture is saved whatever happens to the advert.
    QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), newsPicture);
    QCOMPARE(m_folder->read(QStringLiteral("web/img/mainAD.gif")), replaced ? adPicture : oldPicture);
}

void TestFeedDownload::unsavedDownloadCountsForTheDay_data()
{
    QTest::addColumn<bool>("readOnlyDisk");
    QTest::newRow("a folder where the file goes") << false;
    QTest::newRow("read-only disk, an older feed on it") << true;
}

// A feed that arrives whole but cannot be saved is the day's download all
// the same: the user hears of it once while it lasts, the panel shows it
// from memory, and the server is asked again only the next day.
void TestFeedDownload::unsavedDownloadCountsForTheDay()
{
    QFETCH(bool, readOnlyDisk);
    std::unique_ptr<FullDisk> disk;
    std::unique_ptr<Rwini> diskIni;
    QString folder = m_folder->path();
    Rwini *ini = m_ini.get();
    // On a read-only disk the program folder is rebuilt there, with the default feed, an older
    // news.xml and its own Rwini.
    if (readOnlyDisk) {
        disk = std::make_unique<FullDisk>();
        if (!disk->available())
            QSKIP(qPrintable(disk->reason()));
        folder = disk->path();
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/web/xml")));
        QVERIFY(QFile::copy(m_folder->file(QStringLiteral("web/xml/defaultNews.xml")),
                            folder + QStringLiteral("/web/xml/defaultNews.xml")));
        QFile old(folder + QStringLiteral("/web/xml/news.xml"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(m_oldFeed) == m_oldFeed.size());
        old.close();
        diskIni = std::make_unique<Rwini>(folder);
        ini = diskIni.get();
    }
    const QString newsPath = folder + QStringLiteral("/web/xml/news.xml");
    // Breaks or repairs saving: it toggles the read-only disk, or puts a directory where news.xml
    // goes and later removes it. It returns whether that step worked.
    auto breakSaving = [&](bool broken) {
        if (disk)
            return disk->setReadOnly(broken);
        if (!broken)
            return QDir(newsPath).removeRecursively();
        QFile::remove(newsPath);
        return QDir().mkpath(newsPath);
    };
    // Reads news.xml afresh; a directory or a missing file reads as empty.
    auto onDisk = [&newsPath] {
        QFile file(newsPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/12 9:00:00"));
    m_server->setRoute(FeedPath, {200, m_goodFeed});
    // Built by hand because folder and ini may be the read-only disk's; only the feed limits come
    // from context().
    FeedContext c{*m_net, m_connectivity, m_clock, *ini, folder, m_server->host()};
    c.feedLimits = context().feedLimits;
    FeedLoader loader(m_state, c);
    QStringList told;
    // Collects the messages the downloader tells, in order.
    loader.downloader().setProblemHandler([&told](const QString &message) { told << message; });
    QVERIFY(breakSaving(true));

    // The unsaved feed is still chosen as the downloaded one. There is one request, one message
    // naming the native path, and downdata is set to Now.
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(QStringLiteral("无法保存下载的资讯 ") + QDir::toNativeSeparators(newsPath)),
             qPrintable(told[0]));
    QCOMPARE(ini->ReadIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QString()),
             DateText::DateTimeText(Now));
    // The directory reads as empty; the read-only disk keeps the older feed.
    QCOMPARE(onDisk(), readOnlyDisk ? m_oldFeed : QByteArray());
    // The panel shows what came, not what the disk holds.
    QVERIFY(loader.LoadFeed(true));
    QCOMPARE(m_state.FeedFile, DownloadedFeedFile);
    QCOMPARE(m_state.FeedItems, ParseFeed(m_goodFeed)->items);

    // Later that day: no second download.
    m_clock.advance(3 * 3600);
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 1);
    // The next day it is tried again; the same trouble is not told twice.
    m_clock.advance(24 * 3600);
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(told.size(), 1);
    // Put right, the next day's feed is saved, and a later failure is news.
    QVERIFY(breakSaving(false));
    m_clock.advance(24 * 3600);
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 3);
    QCOMPARE(onDisk(), m_goodFeed);
    QVERIFY(loader.downloader().heldFeed().isEmpty());
    QVERIFY(breakSaving(true));
    m_clock.advance(24 * 3600);
    refresh(loader.downloader(), false);
    QCOMPARE(told.size(), 2);
    // Saving is left repaired at the end of the test.
    QVERIFY(breakSaving(false));
}

// A picture that cannot be saved leaves the one before and is told once.
void TestFeedDownload::unsavedPictureIsTold()
{
    QByteArray feed = m_goodFeed;
    feed.replace("data.quellmor.example", m_server->host().toLatin1());
    m_server->setRoute(FeedPath, {200, feed});
    m_server->setRoute(QStringLiteral("/img/news13.jpg"), {200, ReadFixture(QStringLiteral("pic-magenta.jpg"))});
    m_server->setRoute(QStringLiteral("/img/ad14.gif"), {200, ReadFixture(QStringLiteral("pic-lime.gif"))});
    // A directory at the advert picture's path makes its save fail.
    QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("web/img/mainAD.gif"))));

    FeedLoader loader(m_state, context());
    QStringList told;
    loader.downloader().setProblemHandler([&told](const QString &message) { told << message; });
    QSignalSpy finished(&loader, &FeedLoader::loadFinished);
    QVERIFY(loader.LoadFeed(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    // One message, starting with the fixed text and the native path of the blocked file.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(QStringLiteral("无法保存下载的图片 ") +
                                QDir::toNativeSeparators(m_folder->file(QStringLiteral("web/img/mainAD.gif")))),
             qPrintable(told[0]));
    // The news picture is still saved beside the failed advert.
    QCOMPARE(m_folder->read(QStringLiteral("web/img/ImgNews.jpg")), ReadFixture(QStringLiteral("pic-magenta.jpg")));
}

// What a kill in the middle of saving leaves, and only that, is removed.
void TestFeedDownload::staleTemporariesAreRemoved()
{
    // Each stale name is a dot, a name, .quellmor-tmp- and six letters or digits, inside web/xml
    // or web/img.
    const QStringList stale{"web/xml/.news.xml.quellmor-tmp-A1b2C3", "web/img/.ImgNews.jpg.quellmor-tmp-Q1w2E3",
                            "web/img/.mainAD.gif.quellmor-tmp-zzzzzz", "web/img/.ImgNews.quellmor-tmp-xYz123"};
    // The user's own copies, whatever they look like, and the old shape of
    // a temporary name, which a user's copy can have too.
    const QStringList kept{"web/xml/news.xml",
                           "web/xml/news.xml.backup",
                           "web/img/ImgNews.jpg.backup",
                           "web/xml/news.xml.A1b2C3",
                           "web/img/mainAD.gif.zzzzzz",
                           "web/xml/news.xml.250114",
                           "web/xml/.news.xml.quellmor-tmp-A1b2C",
                           "web/xml/.news.xml.quellmor-tmp-ab-c12",
                           "web/xml/defaultNews.xml",
                           "web/xml/.defaultNews.xml.quellmor-tmp-Abc123",
                           "web/img/.mainAD.png.quellmor-tmp-zzzzzz",
                           "web/img/.other.gif.quellmor-tmp-abcdef",
                           "web/.news.xml.quellmor-tmp-A1b2C3",
                           "web/img/.mainAD.gif.quellmor-tmp-zzzzzz.x"};
    // Each kept name differs from a stale one in a single point: five characters, a dash, a
    // trailing .x, another folder, or a name such as defaultNews.xml, mainAD.png or other.gif.
    for (const QString &name : stale + kept)
        m_folder->write(name, "x");
    // A directory shaped like a temporary is neither removed nor counted.
    QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("web/xml/.news.xml.quellmor-tmp-Folder"))));
    const QString othersFile = m_folder->file(QStringLiteral("web/xml/.news.xml.quellmor-tmp-NoBody"));
    m_folder->write(QStringLiteral("web/xml/.news.xml.quellmor-tmp-NoBody"), "x");
    // As root, the NoBody file is handed to another owner by numeric ids and must then be kept;
    // otherwise it belongs to this user and counts as stale.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(othersFile).constData(), 65534, 65534), 0);

    // The count covers the stale list plus, when not running as root, the NoBody file.
    QCOMPARE(RemoveStaleDownloadTemporaries(*m_ini, m_folder->path()), stale.size() + (root ? 0 : 1));
    for (const QString &name : stale)
        QVERIFY2(!QFileInfo::exists(m_folder->file(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(m_folder->file(name)), qPrintable(name));
    QVERIFY(QFileInfo(m_folder->file(QStringLiteral("web/xml/.news.xml.quellmor-tmp-Folder"))).isDir());
    QCOMPARE(QFileInfo::exists(othersFile), root); // another user's stays
}

// The program's network comes from its plug-in in the build's program
// folder: a due download goes through it and is saved.
void TestFeedDownload::networkFromThePlugin()
{
    // The plug-in folder comes from the QUELLMOR_TEST_DATA environment variable.
    const QString plugins = qEnvironmentVariable("QUELLMOR_TEST_DATA") + QStringLiteral("/plugins");
    const std::unique_ptr<NetworkAccess> network = MakePluginNetworkAccess(plugins);
    // Any warning that the network cannot be used fails the test, so the plug-in must load.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("network cannot be used")));
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), QStringLiteral("2026/12/12 9:00:00"));
    m_server->setRoute(FeedPath, {200, m_goodFeed});
    // Connectivity stays the fake; only the network comes from the plug-in.
    FeedContext c{*network, m_connectivity, m_clock, *m_ini, m_folder->path(), m_server->host()};
    c.feedLimits = context().feedLimits;
    FeedLoader loader(m_state, c);
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_folder->read(QStringLiteral("web/xml/news.xml")), m_goodFeed);
    QCOMPARE(downdata(), DateText::DateTimeText(Now));
}

// Without the network's plug-in, as the log says, every fetch fails before
// it asks the server anything: a due download reads the saved feed, as when
// the server does not answer (whether the machine is online is asked of the
// network manager, not of the plug-in), the saved feed and its day stay as
// they were, and a picture's fetch fails.
void TestFeedDownload::noNetworkPluginFetchesNothing()
{
    // An empty folder, so no plug-in is found.
    QTemporaryDir noPlugins;
    QVERIFY(noPlugins.isValid());
    const std::unique_ptr<NetworkAccess> network = MakePluginNetworkAccess(noPlugins.path());
    const QString yesterday = QStringLiteral("2026/12/12 23:59:59");
    m_ini->WriteIni(QStringLiteral("runlog"), QStringLiteral("downdata"), yesterday);
    m_folder->write(QStringLiteral("web/xml/news.xml"), m_oldFeed);
    m_server->setRoute(FeedPath, {200, m_goodFeed});
    // The network without a plug-in also answers the connectivity question.
    FeedContext c{*network, *network, m_clock, *m_ini, m_folder->path(), m_server->host()};
    c.feedLimits = context().feedLimits;

    // No network manager to ask (whatever this machine runs): online.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    // The missing plug-in's warning is expected during what follows.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("network cannot be used")));
    FeedLoader loader(m_state, c);
    // The fetch fails without a request, so news.xml is chosen as when the server is silent, and
    // both it and downdata stay as they were.
    QCOMPARE(refresh(loader.downloader(), false), DownloadedFeedFile);
    QCOMPARE(m_folder->read(QStringLiteral("web/xml/news.xml")), m_oldFeed);
    QCOMPARE(downdata(), yesterday);
    QCOMPARE(m_server->requests().size(), 0);

    // A direct fetch with the picture limits fails the same way, still without a request.
    HttpFetch fetch(*network);
    std::optional<FetchResult> result;
    fetch.start(QUrl(m_server->url(FeedPath)), c.pictureLimits, [&result](const FetchResult &r) { result = r; });
    QVERIFY(QTest::qWaitFor([&result] { return result.has_value(); }, 5000));
    QCOMPARE(result->outcome, FetchResult::Failed);
    QCOMPARE(m_server->requests().size(), 0);
}

QTEST_GUILESS_MAIN(TestFeedDownload)
#include "tst_feeddownload.moc"
