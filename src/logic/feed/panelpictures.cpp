/*
 * Picks the news and advert pictures for the panel. Each downloaded picture is named by the
 * extension stored in the settings. When it fails to load, a shipped default is shown and the
 * row's link is pointed at a page under webHost. A default feed then overrides both pictures with
 * its own shipped ones.
 */
#include "panelpictures.h"

#include "logic/feed/feeddownload.h"
#include "logic/feed/feedpicture.h"
#include "state/language.h"
#include "state/rwini.h"
#include "state/settings.h"

namespace {

// The stored extension comes from a file the user can edit: only the forms
// the loader writes are let into a path.
QImage DownloadedPicture(const Rwini &ini, const QString &programFolder, const QString &stem, const QString &extension)
{
    // An empty extension is let through: the stem alone is then the file name.
    if (!extension.isEmpty() && extension != QLatin1String(".gif") && extension != QLatin1String(".jpg"))
        return {};
    return LoadPicture(DownloadedFilePath(ini, programFolder, stem + extension));
}

} // namespace

PanelPictures ChoosePanelPictures(FeedTable &items, Rwini &ini, const QString &programFolder, const QString &webHost)
{
    const QString web = QStringLiteral("http://") + webHost;
    const QString newsExtension = Settings::Read(ini, Settings::NewsImgType);
    PanelPictures shown;
    shown.news = DownloadedPicture(ini, programFolder, QStringLiteral("/web/img/ImgNews"), newsExtension);
    if (shown.news.isNull()) {
        shown.news =
            LoadPicture(ShippedFile(programFolder, QStringLiteral("/web/img"), QStringLiteral("ImgNewsdefault.gif")));
        items[NewsPictureRow].url = web + QStringLiteral("/bizhi");
    }
    const QString adExtension = Settings::Read(ini, Settings::AdImgType);
    shown.advert = DownloadedPicture(ini, programFolder, QStringLiteral("/web/img/mainAD"), adExtension);
    if (shown.advert.isNull()) {
        shown.advert =
            LoadPicture(ShippedFile(programFolder, QStringLiteral("/web/img"), QStringLiteral("mainADdefault.gif")));
        items[AdvertRow].url = web + QStringLiteral("/");
    }
    // Checked last, so it overrides whichever pictures were chosen above, but links written into
    // the table by the fallbacks stay.
    if (IsDefaultFeed(items)) {
        shown.news = LoadPicture(ShippedFile(programFolder, QStringLiteral("/web/img"), QStringLiteral("Newsimg.gif")));
        shown.advert = LoadPicture(ShippedFile(programFolder, QStringLiteral("/web/img"), QStringLiteral("ADimg.gif")));
    }
    return shown;
}
