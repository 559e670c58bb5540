#include "feedpanel.h"

#include "logic/feed/feedcolor.h"
#include "logic/feed/feeddownload.h"
#include "logic/feed/feedpicture.h"
#include "platform/datetext.h"
#include "state/rwini.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr int NewsRow = 13;
constexpr int AdvertRow = 14;
constexpr int RightColumnLeft = 452;
constexpr int LeftColumnLeft = 16;

QFont PanelFont(int pointSize)
{
    QFont font;
    // The panel was laid out for SimSun; the other two draw the same
    // characters at much the same width where SimSun is not installed.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(pointSize);
    return font;
}

QLabel *MakeLabel(QWidget *parent, const QString &name, int pointSize, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(PanelFont(pointSize));
    label->setFixedSize(width, QFontMetrics(label->font()).height() + 2);
    return label;
}

QLabel *MakePicture(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setScaledContents(true);
    label->setGeometry(geometry);
    return label;
}

QPoint HeadlinePosition(int n)
{
    if (n == 0)
        return {RightColumnLeft, 227};
    if (n <= 3)
        return {RightColumnLeft, 256 + 23 * (n - 1)};
    if (n <= 7)
        return {RightColumnLeft, 337 + 22 * (n - 4)};
    return {LeftColumnLeft, 229 + 22 * (n - 8)};
}

void SetTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void SetBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// A shipped picture that has gone missing leaves the image empty rather
// than stopping the program.
void ShowPicture(QLabel *label, const QImage &image)
{
    label->setScaledContents(true);
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
}

// The stored extension comes from a file the user can edit: only the forms
// the loader writes are let into a path.
QImage DownloadedPicture(const Rwini &ini, const QString &programFolder, const QString &stem, const QString &extension)
{
    if (!extension.isEmpty() && extension != QLatin1String(".gif") && extension != QLatin1String(".jpg"))
        return {};
    return LoadPicture(DownloadedFilePath(ini, programFolder, stem + extension));
}

} // namespace

FeedPanel CreateFeedPanel(QWidget *parent)
{
    FeedPanel panel;
    for (int n = 0; n < FeedHeadlines; ++n) {
        const int pointSize = n == 0 ? 12 : 9;
        const int width = n <= 7 ? 200 : 229;
        panel.Lablinebold[n] = MakeLabel(parent, QStringLiteral("Lablinebold%1").arg(n), pointSize, width);
        panel.Lablinebold[n]->move(HeadlinePosition(n));
    }
    panel.Imgbizhi = MakePicture(parent, QStringLiteral("Imgbizhi"), QRect(268, 227, 168, 128));
    panel.LabImgText = MakeLabel(parent, QStringLiteral("LabImgText"), 9, 171);
    panel.LabImgText->move(268, 360);
    panel.ImgAD = MakePicture(parent, QStringLiteral("ImgAD"), QRect(15, 340, 228, 76));
    return panel;
}

void ShowFeed(AppState &state, Rwini &ini, const QString &programFolder, const QString &webHost, FeedPanel &panel)
{
    FeedTable &items = state.FeedItems;
    for (int n = 0; n < FeedHeadlines; ++n) {
        QLabel *label = panel.Lablinebold[n];
        label->setText(items[n][0]);
        SetTextColor(label, FeedColor(items, n));
        // An empty or unreadable flag (an empty table, a hand-edited feed)
        // shows the headline plain.
        SetBold(label, DateText::ToBool(items[n][3]).value_or(false));
        label->move(HeadlinePosition(n));
    }

    panel.LabImgText->setText(items[NewsRow][0]);
    SetTextColor(panel.LabImgText, ColorFromBgr(FeedDefaultColorValue));

    const QString web = QStringLiteral("http://") + webHost;
    const QString newsExtension = ini.ReadIni(QStringLiteral("runlog"), QStringLiteral("newsimgtype"), QString());
    QImage news = DownloadedPicture(ini, programFolder, QStringLiteral("/web/img/ImgNews"), newsExtension);
    if (news.isNull()) {
        news = LoadPicture(programFolder + QStringLiteral("/web/img/ImgNewsdefault.gif"));
        items[NewsRow][1] = web + QStringLiteral("/bizhi");
    }
    const QString adExtension = ini.ReadIni(QStringLiteral("runlog"), QStringLiteral("adimgtype"), QString());
    QImage advert = DownloadedPicture(ini, programFolder, QStringLiteral("/web/img/mainAD"), adExtension);
    if (advert.isNull()) {
        advert = LoadPicture(programFolder + QStringLiteral("/web/img/mainADdefault.gif"));
        items[AdvertRow][1] = web + QStringLiteral("/");
    }
    if (items[AdvertRow][0] == QLatin1String("defaultxml")) {
        news = LoadPicture(programFolder + QStringLiteral("/web/img/Newsimg.gif"));
        advert = LoadPicture(programFolder + QStringLiteral("/web/img/ADimg.gif"));
    }
    ShowPicture(panel.Imgbizhi, news);
    ShowPicture(panel.ImgAD, advert);
}
