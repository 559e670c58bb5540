#include "feeddownload.h"

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/datetext.h"
#include "platform/safefile.h"
#include "state/language.h"
#include "state/rwini.h"
#include "state/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString DownloadedFilePath(const Rwini &ini, const QString &programFolder, const QString &relative)
{
    const QString inData = ini.dataFolder() + relative;
    if (ini.dataFolder() == programFolder || QFileInfo(inData).isFile())
        return inData;
    const QString inProgram = programFolder + relative;
    return QFileInfo(inProgram).isFile() ? inProgram : inData;
}

QString DefaultFeedPath(const QString &programFolder)
{
    return ShippedFile(programFolder, QStringLiteral("/web/xml"), QStringLiteral("defaultNews.xml"));
}

int RemoveStaleDownloadTemporaries(const Rwini &ini, const QString &programFolder)
{
    QStringList folders{ini.dataFolder()};
    if (programFolder != ini.dataFolder())
        folders << programFolder;
    int removed = 0;
    for (const QString &folder : std::as_const(folders)) {
        removed += SafeFile::RemoveStaleTemporaries(folder + QStringLiteral("/web/xml"), QStringLiteral("news.xml"));
        for (const char *picture : {"ImgNews", "mainAD"}) {
            for (const char *extension : {"", ".jpg", ".gif"})
                removed += SafeFile::RemoveStaleTemporaries(folder + QStringLiteral("/web/img"),
                                                            QLatin1String(picture) + QLatin1String(extension));
        }
    }
    return removed;
}

FeedDownloader::FeedDownloader(const FeedContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_fetch(context.net, this)
{}

QUrl FeedDownloader::feedAddress() const
{
    // The language of the windows, for a server that serves the feed in
    // either; one that does not ignores it, and its feed is shown as served.
    QUrl address(QStringLiteral("http://") + m_context.dataHost + QStringLiteral("/db_qlm/xmldata/news.xml"));
    address.setQuery(QStringLiteral("lang=") + LanguageTag(CurrentLanguage()));
    return address;
}

void FeedDownloader::RefreshFeedIfDue(bool localOnly, Done done)
{
    // A local load with no downloaded feed on disk reads the default feed
    // whatever the network says: the question is not asked, so a program
    // that starts in the tray loads no network backend for it.
    if (localOnly && m_held.isEmpty() &&
        !QFileInfo(DownloadedFilePath(m_context.ini, m_context.programFolder, DownloadedFeedFile)).isFile()) {
        done(DefaultFeedFile);
        return;
    }
    if (!m_context.connectivity.isOnline()) {
        done(DefaultFeedFile);
        return;
    }
    // A settings file that never saw a download (or holds no date) is as good
    // as one that saw it long ago.
    const auto last = Settings::ReadDateTime(m_context.ini, Settings::DownData);
    const bool due = !last || DateText::DaysBetween(*last, m_context.clock.now()) > 0;
    if (due && !localOnly)
        DownloadFeed(std::move(done));
    else
        done(ChooseFeedFile());
}

void FeedDownloader::DownloadFeed(Done done)
{
    m_fetch.start(feedAddress(), m_context.feedLimits,
                  [this, done = std::move(done)](const FetchResult &result) { onFetched(result, done); });
}

void FeedDownloader::onFetched(const FetchResult &result, const Done &done)
{
    if (result.outcome == FetchResult::TimedOut || result.status != 200) {
        done(ChooseFeedFile());
        return;
    }
    if (!result.ok() || (m_check && !m_check(result.body))) {
        done(DefaultFeedFile);
        return;
    }
    // The day's feed has come: saved or not, the next download is due
    // tomorrow, so a disk that refuses it costs one download a day.
    Settings::WriteDateTime(m_context.ini, Settings::DownData, m_context.clock.now());
    if (saveFeed(result.body))
        m_held.clear();
    else
        m_held = result.body;
    done(DownloadedFeedFile);
}

bool FeedDownloader::saveFeed(const QByteArray &body)
{
    // Always to the data folder: where the program folder is read-only, that
    // is the per-user folder, and the next load looks there first.
    const QString path = m_context.ini.dataFolder() + DownloadedFeedFile;
    QDir().mkpath(QFileInfo(path).path());
    QString reason;
    if (SafeFile::WriteWhole(path, body, &reason)) {
        putRight(Problem::FeedNotSaved);
        return true;
    }
    tell(Problem::FeedNotSaved,
         QCoreApplication::translate("FeedDownload", "无法保存下载的资讯 %1（%2）。今天先用下载到的内容，明天再下载。")
             .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

QString FeedDownloader::ChooseFeedFile() const
{
    if (!m_held.isEmpty())
        return DownloadedFeedFile;
    return QFileInfo(DownloadedFilePath(m_context.ini, m_context.programFolder, DownloadedFeedFile)).isFile()
               ? DownloadedFeedFile
               : DefaultFeedFile;
}
