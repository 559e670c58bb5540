#pragma once

#include "logic/feed/feeddocument.h"
#include "logic/feed/feeddownload.h"
#include "logic/feed/httpfetch.h"
#include "state/appstate.h"

#include <QObject>

#include <optional>

// Fills AppState::FeedItems from the feed file that FeedDownloader chooses,
// and fetches the feed's two pictures when the feed is newer than the last
// one seen. Readers never see a half-filled table: the table, FeedFile and
// FeedIsNew are replaced together when a load finishes.
//
// A local-only load makes no traffic and finishes before LoadFeed returns,
// so the caller can show the panel right after. Any other load may finish
// later; loadFinished() tells when.
class FeedLoader final : public QObject
{
    Q_OBJECT
public:
    FeedLoader(AppState &state, const FeedContext &context, QObject *parent = nullptr);

    // False when refused: a load that may use the network is still under
    // way. A local-only load is never refused; it runs whole in between and
    // the load under way replaces its table when it finishes.
    bool LoadFeed(bool localOnly);
    bool busy() const { return m_busy; }

    FeedDownloader &downloader() { return m_downloader; }

signals:
    void loadFinished();

private:
    struct Result
    {
        QString feedFile;
        std::optional<FeedDocument> doc;
        bool isNew = false;
    };

    Result readChosenFeed(bool localOnly, const QString &feedFile);
    std::optional<FeedDocument> readFeedFile(const QString &feedFile) const;
    void fetchPictures();
    void fetchPicture(HttpFetch &fetch, const QString &address, const QString &target);
    void pictureDone();
    void publish(const Result &result);

    AppState &m_state;
    FeedContext m_context;
    FeedDownloader m_downloader;
    HttpFetch m_newsPicture;
    HttpFetch m_adPicture;
    bool m_busy = false;
    int m_picturesPending = 0;
    Result m_pending; // the network load under way
};
