#include "feedloader.h"

#include "logic/feed/feedpicture.h"
#include "platform/datetext.h"
#include "platform/safefile.h"
#include "state/rwini.h"
#include "state/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

FeedLoader::FeedLoader(AppState &state, const FeedContext &context, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_context(context)
    , m_downloader(context, this)
    , m_newsPicture(context.net, this)
    , m_adPicture(context.net, this)
{
    m_downloader.setFeedCheck([](const QByteArray &bytes) { return ParseFeed(bytes).has_value(); });
}

bool FeedLoader::LoadFeed(bool localOnly)
{
    if (localOnly) {
        m_downloader.RefreshFeedIfDue(true,
                                      [this](const QString &feedFile) { publish(readChosenFeed(true, feedFile)); });
        emit loadFinished();
        return true;
    }
    if (m_busy)
        return false;
    m_busy = true;
    m_downloader.RefreshFeedIfDue(false, [this](const QString &feedFile) {
        m_pending = readChosenFeed(false, feedFile);
        if (m_pending.isNew) {
            fetchPictures();
            return;
        }
        publish(m_pending);
        m_busy = false;
        emit loadFinished();
    });
    return true;
}

FeedLoader::Result FeedLoader::readChosenFeed(bool localOnly, const QString &feedFile)
{
    Result result;
    result.feedFile = feedFile;
    result.doc = readFeedFile(feedFile);
    if (!result.doc && feedFile != DefaultFeedFile) {
        // A broken download must not leave the panel empty for the rest of
        // the day while a good default feed is at hand.
        result.feedFile = DefaultFeedFile;
        result.doc = readFeedFile(DefaultFeedFile);
    }
    if (!result.doc)
        return result;

    // No date on record means no feed seen yet: anything is newer.
    const auto last = Settings::ReadDateTime(m_context.ini, Settings::NewData);
    const bool newer = !last || DateText::DaysBetween(*last, result.doc->date) > 0;
    result.isNew = newer && !localOnly;
    // The feed's own text, less the blanks and line breaks around it that the
    // date reading allows: what is stored is a date and nothing else.
    if (result.isNew)
        Settings::Write(m_context.ini, Settings::NewData, result.doc->newdata.trimmed());
    return result;
}

std::optional<FeedDocument> FeedLoader::readFeedFile(const QString &feedFile) const
{
    // The default feed ships with the program; a downloaded one may be in
    // the per-user data folder.
    if (feedFile == DownloadedFeedFile && !m_downloader.heldFeed().isEmpty())
        return ParseFeed(m_downloader.heldFeed());
    QFile file(feedFile == DefaultFeedFile ? DefaultFeedPath(m_context.programFolder)
                                           : DownloadedFilePath(m_context.ini, m_context.programFolder, feedFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseFeed(file.readAll());
}

void FeedLoader::fetchPictures()
{
    const FeedDocument &doc = *m_pending.doc;
    const QString newsExtension = ImageExtension(doc.newsImageUrl);
    const QString adExtension = ImageExtension(doc.adImageUrl);
    // The extensions are recorded first; a picture that then fails to arrive
    // is caught by the panel, which falls back to a shipped picture.
    Settings::Write(m_context.ini, Settings::NewsImgType, newsExtension);
    Settings::Write(m_context.ini, Settings::AdImgType, adExtension);
    m_picturesPending = 2;
    fetchPicture(m_newsPicture, doc.newsImageUrl, QStringLiteral("/web/img/ImgNews") + newsExtension);
    fetchPicture(m_adPicture, doc.adImageUrl, QStringLiteral("/web/img/mainAD") + adExtension);
}

void FeedLoader::fetchPicture(HttpFetch &fetch, const QString &address, const QString &target)
{
    const QString path = m_context.ini.dataFolder() + target;
    fetch.start(QUrl(address), m_context.pictureLimits, [this, path](const FetchResult &result) {
        if (result.ok() && !IsWholePicture(result.body)) {
            qWarning("quellmor: picture for %s is not a whole picture; the one before stays", qPrintable(path));
        } else if (result.ok()) {
            // A picture that cannot be saved leaves the one before it; the
            // panel falls back to a shipped picture when there is none.
            QDir().mkpath(QFileInfo(path).path());
            QString reason;
            if (SafeFile::WriteWhole(path, result.body, &reason))
                m_downloader.putRight(FeedDownloader::Problem::PictureNotSaved);
            else
                m_downloader.tell(FeedDownloader::Problem::PictureNotSaved,
                                  QCoreApplication::translate("FeedDownload", "无法保存下载的图片 %1（%2）。")
                                      .arg(QDir::toNativeSeparators(path), reason));
        }
        pictureDone();
    });
}

void FeedLoader::pictureDone()
{
    if (--m_picturesPending > 0)
        return;
    publish(m_pending);
    m_pending = {};
    m_busy = false;
    emit loadFinished();
}

void FeedLoader::publish(const Result &result)
{
    m_state.FeedFile = result.feedFile;
    if (!result.doc) {
        m_state.FeedItems = FeedTable{};
        return; // FeedIsNew keeps what the last readable feed left
    }
    m_state.FeedItems = result.doc->items;
    m_state.FeedIsNew = result.isNew;
}
