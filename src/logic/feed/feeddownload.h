#pragma once

#include "logic/feed/httpfetch.h"
#include "state/toldonce.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class Clock;
class Connectivity;
class NetworkAccess;
class Rwini;

// The two feed files, relative to the program folder.
inline const QString DownloadedFeedFile = QStringLiteral("/web/xml/news.xml");
inline const QString DefaultFeedFile = QStringLiteral("/web/xml/defaultNews.xml");

// Where the default feed is read from: the English one (web/xml/en/) when
// the program speaks English and it is there.
QString DefaultFeedPath(const QString &programFolder);

// Where a downloaded file is: the per-user data folder comes first (an
// installed program folder cannot be written), then the program folder (a
// file downloaded before the folder became read-only). A file in neither
// place gives its path in the data folder, where it would be written.
QString DownloadedFilePath(const Rwini &ini, const QString &programFolder, const QString &relative);

// Removes the temporary files that a download killed in the middle of
// saving leaves beside news.xml and the two panel pictures, in the data
// folder and the program folder; nothing else. For the program's start:
// only one copy runs per user, so none of them is being written. Returns
// how many were removed.
int RemoveStaleDownloadTemporaries(const Rwini &ini, const QString &programFolder);

// What the feed subsystem needs from the rest of the program.
struct FeedContext
{
    NetworkAccess &net;
    Connectivity &connectivity;
    Clock &clock;
    Rwini &ini;
    QString programFolder;
    QString dataHost; // host[:port] of the data server that serves the feed
    FetchLimits feedLimits{15000, 30000, 1024 * 1024};
    FetchLimits pictureLimits{15000, 60000, 5 * 1024 * 1024};
};

// Decides which feed file a load reads, and fetches the feed from the data
// server first when that is due: online, not local-only, and no successful
// download yet on the current calendar day (runlog/downdata). Never blocks:
// the answer comes through a callback, at once when no traffic is needed.
// A feed that arrived whole counts as the day's download even when it
// cannot be saved: the user is told once, the feed is held in memory for
// the rest of the run, and the next download is due the next day.
//
// One GET serves as both probe and download. Its outcome:
//   offline                                -> default feed, no traffic
//   local-only, or downloaded already today -> news.xml if present, else default
//   no answer, too slow, or status not 200 -> news.xml if present, else default
//   status 200 but the body is cut, too big or rejected by the feed check
//                                           -> default feed
//   status 200 and saved                    -> news.xml; downdata = now
//   status 200, whole, but cannot be saved  -> the feed held in memory, read
//                                              as news.xml; downdata = now
// news.xml is replaced whole, so a broken transfer never leaves half a file;
// the default feed is never written.
class FeedDownloader final : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &feedFile)>;
    using FeedCheck = std::function<bool(const QByteArray &)>;
    // What the user is told of, each kind once until it is put right.
    enum class Problem { FeedNotSaved, PictureNotSaved };

    explicit FeedDownloader(const FeedContext &context, QObject *parent = nullptr);

    QUrl feedAddress() const;
    // A downloaded body that fails the check counts as a failed download, so
    // a captive portal's page does not replace a good feed.
    void setFeedCheck(FeedCheck check) { m_check = std::move(check); }

    void RefreshFeedIfDue(bool localOnly, Done done);
    void DownloadFeed(Done done);
    QString ChooseFeedFile() const;

    // Receives each problem once; problems found before it was set are
    // handed to it at once.
    void setProblemHandler(ToldOnce::Handler handler) { m_problems.setHandler(std::move(handler)); }
    void tell(Problem problem, const QString &message) { m_problems.tell(int(problem), message); }
    // A later problem of this kind is news again.
    void putRight(Problem problem) { m_problems.forget(int(problem)); }

    // The feed downloaded this run that could not be saved; empty when
    // there is none (news.xml on disk is then the downloaded feed).
    const QByteArray &heldFeed() const { return m_held; }

private:
    void onFetched(const FetchResult &result, const Done &done);
    bool saveFeed(const QByteArray &body);

    FeedContext m_context;
    HttpFetch m_fetch;
    FeedCheck m_check;
    QByteArray m_held;
    ToldOnce m_problems;
};
