// Times the feed's way onto the screen: LoadFeed(true) from a local file into
// the table, and ShowFeed onto the panel's widgets. Prints medians of
// repeated runs.
#include "logic/feed/feeddocument.h"
#include "logic/feed/feedloader.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/network_qt.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "state/settings.h"
#include "ui/feedpanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Count of timed calls per figure; Time sorts that many samples, so with 200 the median is sample
// 100 and p90 is sample 180.
constexpr int Runs = 200;

// Connectivity that reports online on every call.
class Online final : public Connectivity
{
public:
    bool isOnline() const override { return true; }
};

// Builds a 15-item feed whose declaration carries the given encoding label; the caller turns the
// text into bytes. Item 14 takes lastTitle, and only items 13 and 14 get an imgurl. Colors cycle
// through four names, and bold is True every third item: item 13 gets "blue", bold False, and
// image 13.
QString FeedText(const QString &encoding, const QString &lastTitle)
{
    const QStringList colors = {"red", "blue", "green", "gray"};
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<qlmnews newdata=\"2026/12/10\">\n").arg(encoding);
    for (int i = 0; i < 15; ++i) {
        const QString title = i == 14 ? lastTitle : QStringLiteral("护眼小知识：每天远眺五分钟，第 %1 条").arg(i);
        // The three-argument arg fills %1 to %3, which leaves %4 as the lowest marker for the
        // second arg call to fill with the item number.
        xml += QStringLiteral("  <news>\n    <title color=\"%1\" bold=\"%2\">%3</title>\n"
                              "    <url>http://www.quellmor.example/news/%4.html</url>\n")
                   .arg(colors[i % 4], i % 3 == 0 ? QStringLiteral("True") : QStringLiteral("False"), title)
                   .arg(i);
        if (i >= 13)
            xml += QStringLiteral("    <imgurl>http://data.quellmor.example/img/%1.jpg</imgurl>\n").arg(i);
        xml += QStringLiteral("  </news>\n");
    }
    return xml + QStringLiteral("</qlmnews>\n");
}

// Creates the parent folders, then overwrites the file; if it cannot be opened, nothing is written
// and no error is reported.
void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void WritePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, Qt::darkGreen);
    g.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), g);
    p.end();
    QDir().mkpath(QFileInfo(path).path());
    // The format is given explicitly, so the .gif paths also hold JPEG data at quality 85.
    image.save(path, "JPG", 85);
}

struct Figures
{
    // Both figures are in microseconds.
    double median;
    double p90;
};

Figures Time(const std::function<void()> &work)
{
    // The untimed first call keeps one-off loading out of the samples; the timer restarts before
    // each timed call.
    work(); // warm caches, plugins and fonts once
    std::vector<double> us;
    us.reserve(Runs);
    QElapsedTimer t;
    for (int i = 0; i < Runs; ++i) {
        t.start();
        work();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 9 / 10]};
}

void Print(const char *what, const Figures &f)
{
    std::printf("%-52s median %8.1f us   p90 %8.1f us\n", what, f.median, f.p90);
}

} // namespace

int main(int argc, char **argv)
{
    // With neither a platform nor an X display named, Qt's offscreen platform is used, so the
    // bench runs without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString folder = dir.path();
    const QByteArray utf8 = FeedText(QStringLiteral("utf-8"), QStringLiteral("Quellmor 官方网站")).toUtf8();
    // GB18030 contains GB2312, so the bytes match the gb2312 label for these characters.
    QStringEncoder gbk("GB18030");
    const QByteArray gbkBytes = gbk.encode(FeedText(QStringLiteral("gb2312"), QStringLiteral("defaultxml")));
    Write(folder + DownloadedFeedFile, utf8);
    Write(folder + DefaultFeedFile, gbkBytes);
    WritePicture(folder + QStringLiteral("/web/img/ImgNews.jpg"), QSize(168, 128));
    WritePicture(folder + QStringLiteral("/web/img/mainAD.jpg"), QSize(228, 76));
    WritePicture(folder + QStringLiteral("/web/img/Newsimg.gif"), QSize(168, 128));
    WritePicture(folder + QStringLiteral("/web/img/ADimg.gif"), QSize(228, 76));

    Rwini ini(folder);
    // NewData matches the feed's newdata attribute, and both picture types name .jpg, like the
    // pictures written above.
    Settings::Write(ini, Settings::DownData, QStringLiteral("2026/12/13 8:00:00"));
    Settings::Write(ini, Settings::NewData, QStringLiteral("2026/12/10"));
    Settings::Write(ini, Settings::NewsImgType, QStringLiteral(".jpg"));
    Settings::Write(ini, Settings::AdImgType, QStringLiteral(".jpg"));

    const std::unique_ptr<NetworkAccess> net = MakeQtNetworkAccess();
    Online online;
    ManualClock clock;
    AppState state;
    // The server address is a local port, so no outside feed server is reached.
    FeedLoader loader(state, FeedContext{*net, online, clock, ini, folder, QStringLiteral("127.0.0.1:9")});

    QWidget window;
    window.resize(700, 450);
    FeedPanel panel = CreateFeedPanel(&window);
    // The window is shown and its events handled before any timing, so ShowFeed draws into widgets
    // that are already on screen.
    window.show();
    app.processEvents();

    // As the main window does: the pictures chosen, then the panel drawn.
    const auto showFeed = [&] {
        ShowFeed(state.FeedItems,
                 ChoosePanelPictures(state.FeedItems, ini, folder, QStringLiteral("www.quellmor.example")), panel);
    };
    std::printf("bench_feed: %d runs each, %s platform\n", Runs, qPrintable(QGuiApplication::platformName()));
    Print("ParseFeed, UTF-8 feed in memory", Time([&] { ParseFeed(utf8); }));
    Print("ParseFeed, GB2312-labelled feed in memory", Time([&] { ParseFeed(gbkBytes); }));
    Print("LoadFeed(true), downloaded UTF-8 feed", Time([&] { loader.LoadFeed(true); }));
    // An untimed show after the loads, in addition to Time's own warm-up call.
    showFeed();
    Print("ShowFeed, downloaded pictures",
          Time([&] { showFeed(); }));
    Print("LoadFeed(true) + ShowFeed", Time([&] {
              loader.LoadFeed(true);
              showFeed();
          }));

    // With the downloaded file gone, the next loads read the default GB2312 file instead.
    QFile::remove(folder + DownloadedFeedFile);
    Print("LoadFeed(true), default GB2312 feed", Time([&] { loader.LoadFeed(true); }));
    Print("ShowFeed, default feed pictures",
          Time([&] { showFeed(); }));
    // The run counts as sound only if the last load left the default feed in the table and the
    // news picture has a pixmap; otherwise the exit status is 1.
    const bool sane = IsDefaultFeed(state.FeedItems) && !panel.Imgbizhi->pixmap().isNull();
    std::printf("last load: %s, row 14 \"%s\", news picture %s\n", qPrintable(state.FeedFile),
                qPrintable(state.FeedItems[AdvertRow].title), sane ? "shown" : "MISSING");
    return sane ? 0 : 1;
}
