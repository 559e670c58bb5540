/*
 * Qt Test suite for the panel of feed controls, which is built on a plain 700 by 450 parent
 * window. init creates a fresh temporary folder, an Rwini over it, the window with its panel, and
 * an AppState holding the items parsed from the feed-utf8.xml fixture; cleanup tears down the
 * window before the ini and the folder. The private show() follows the program's order:
 * ChoosePanelPictures chooses the pictures from the items, ini and folder, then ShowFeed draws
 * items and pictures into the panel. The tests check control names, places, fonts and colours,
 * mouse handling, picture choice with its fallbacks, and which files load as pictures.
 */
#include "logic/feed/feedcolor.h"
#include "logic/feed/feeddocument.h"
#include "logic/feed/feedpicture.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "state/settings.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/feedpanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

namespace {

// Host passed to ChoosePanelPictures; the expected links in pictures use the same host.
const QString WebHost = QStringLiteral("www.quellmor.example");

// The colour in the middle of a picture label, or invalid when it shows none.
QColor Shown(const QLabel *label)
{
    // Samples only the centre pixel, for example (2, 2) of a 4 by 4 pixmap; a label with no pixmap
    // gives an invalid colour.
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull())
        return {};
    return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

bool Near(const QColor &a, const QColor &b)
{
    // Two invalid colours count as equal, and an invalid colour never equals a valid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Each channel may differ by up to 8, which leaves room for the lossy colours of JPEG.
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

// Where each headline stands on the main window: the right column's first
// (larger) one, three under it, four more below the news picture's row, and
// the left column's five.
const QList<QPoint> HeadlinePlaces = {{452, 227}, {452, 256}, {452, 279}, {452, 302}, {452, 337},
                                      {452, 359}, {452, 381}, {452, 403}, {16, 229},  {16, 251},
                                      {16, 273},  {16, 295},  {16, 317}};

// A headline sits in its 16-pixel row: its left edge and width are the
// row's, and a label grown to hold a larger font's underline keeps the
// row's middle. The whole link look fits: centred text, with its underline,
// ends inside the label.
void CheckHeadlinePlace(const QLabel *label, int n)
{
    const QRect g = label->geometry();
    QCOMPARE(g.x(), HeadlinePlaces[n].x());
    // Rows 0 to 7 are in the right column and are 200 wide; rows 8 and up are in the left column
    // and are 229 wide.
    QCOMPARE(g.width(), n <= 7 ? 200 : 229);
    QVERIFY2(g.height() >= 16, qPrintable(QString::number(g.height())));
    // Twice the top plus the height must equal twice the row's top plus 16, so the centres match.
    // For example, a 20-high label for row 0 must sit at y 225, since 2 × 225 + 20 = 2 × 227 + 16.
    QCOMPARE(g.y() * 2 + g.height(), HeadlinePlaces[n].y() * 2 + 16);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    const QFontMetrics fm(underlined);
    // Centred text starts (label height - font height) / 2 down; adding the ascent reaches the
    // baseline, and underlinePos plus lineWidth then reach the bottom of the underline.
    const int underlineEnd = (g.height() - fm.height()) / 2 + fm.ascent() + fm.underlinePos() + fm.lineWidth();
    QVERIFY2(
        underlineEnd <= g.height(),
        qPrintable(QStringLiteral("headline %1: underline ends at %2 of %3").arg(n).arg(underlineEnd).arg(g.height())));
}

// Counts the mouse moves, presses and releases an object is given.
class MouseCounter : public QObject
{
public:
    int moves = 0;
    int buttons = 0;

protected:
    // Counts a press and a release alike under buttons.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            ++buttons;
        // Returns the base result, which is false, so counting never stops an event.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestFeedPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void feedColor_data();
    void feedColor();
    void controls_data();
    void controls();
    void mouseStaysOnControls();
    void headlines();
    void emptyTable();
    void pictures_data();
    void pictures();
    void pictureLoads_data();
    void pictureLoads();

private:
    // As the main window does: the pictures chosen, then the panel drawn.
    void show()
    {
        ShowFeed(m_state.FeedItems, ChoosePanelPictures(m_state.FeedItems, *m_ini, m_folder->path(), WebHost), m_panel);
    }

    // Fields are rebuilt in init, so each test starts from a fresh folder, ini, window and panel.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<Rwini> m_ini;
    std::unique_ptr<QWidget> m_window;
    // Handles to the controls that CreateFeedPanel makes as children of m_window; resetting the
    // window in cleanup destroys them.
    FeedPanel m_panel;
    // Reset in each init, so edits such as the defaultxml title never carry over to the next test.
    AppState m_state;
};

void TestFeedPanel::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ini = std::make_unique<Rwini>(m_folder->path());
    m_window = std::make_unique<QWidget>();
    m_window->resize(700, 450);
    m_panel = CreateFeedPanel(m_window.get());
    m_window->show();
    const auto doc = ParseFeed(ReadFixture(QStringLiteral("feed-utf8.xml")));
    // A parse failure fails init, so no test runs against an empty table.
    QVERIFY(doc.has_value());
    m_state = AppState{};
    m_state.FeedItems = doc->items;
}

void TestFeedPanel::cleanup()
{
    // Window first, since it owns the panel's controls; then the ini, before the folder it reads
    // from.
    m_window.reset();
    m_ini.reset();
    m_folder.reset();
}

void TestFeedPanel::feedColor_data()
{
    // Only the four exact lower-case names map to colours. Any other text, including a different
    // letter case, a trailing blank or an empty name, gives (128, 128, 128).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");
    QTest::newRow("gray") << "gray" << QColor(106, 102, 109);
    QTest::newRow("green") << "green" << QColor(113, 170, 59);
    QTest::newRow("red") << "red" << QColor(199, 84, 140);
    QTest::newRow("blue") << "blue" << QColor(11, 134, 181);
    QTest::newRow("Red: letter case counts") << "Red" << QColor(128, 128, 128);
    QTest::newRow("blank after the name") << "blue " << QColor(128, 128, 128);
    QTest::newRow("unknown") << "purple" << QColor(128, 128, 128);
    QTest::newRow("empty") << "" << QColor(128, 128, 128);
}

void TestFeedPanel::feedColor()
{
    QFETCH(QString, name);
    QFETCH(QColor, color);
    FeedTable items{};
    // FeedColor reads the colour name of the row it is given; row 6 is the one used here.
    items[6].color = name;
    QCOMPARE(FeedColor(items, 6), color);
    // The hover constant is stored in BGR order, and converted it equals the red entry (199, 84,
    // 140).
    QCOMPARE(ColorFromBgr(FeedHoverColorValue), QColor(199, 84, 140));
}

void TestFeedPanel::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index"); // in FeedPanel::Controls()
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("picture");
    // One row per headline label, named Lablinebold0 and upward. Its index in Controls() is its
    // row number, and its empty place means CheckHeadlinePlace checks it. Only row 0 is 12 point.
    for (int n = 0; n < FeedHeadlineRows; ++n) {
        const QString name = QStringLiteral("Lablinebold%1").arg(n);
        QTest::newRow(qPrintable(name)) << name << n << QRect() << (n == 0 ? 12 : 9) << false;
    }
    // The three picture and caption controls follow the headlines in Controls(), at fixed places.
    QTest::newRow("Imgbizhi") << "Imgbizhi" << FeedHeadlineRows << QRect(268, 227, 168, 128) << 9 << true;
    QTest::newRow("LabImgText") << "LabImgText" << FeedHeadlineRows + 1 << QRect(268, 360, 171, 16) << 9 << false;
    QTest::newRow("ImgAD") << "ImgAD" << FeedHeadlineRows + 2 << QRect(15, 340, 228, 76) << 9 << true;
}

// The panel as the main window shows it before any feed: each control found
// by its name on the window is the one the panel hands out, in its place, in
// SimSun, with the hand cursor that marks a link.
void TestFeedPanel::controls()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, place);
    QFETCH(int, points);
    QFETCH(bool, picture);

    ClickLabel *control = m_panel.Controls()[index];
    const QList<ClickLabel *> named = m_window->findChildren<ClickLabel *>(name);
    // Exactly one child has the name, so the name is unique on the window.
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first(), control);
    QCOMPARE(control->parentWidget(), m_window.get());
    if (place.isNull())
        CheckHeadlinePlace(control, index);
    else
        QCOMPARE(control->geometry(), place);
    QCOMPARE(control->font().family(), QStringLiteral("宋体"));
    QCOMPARE(control->font().pointSizeF(), double(points));
    QVERIFY(!control->font().bold());
    QVERIFY(!control->font().underline());
    QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
    // The face drawn under the panel shows through it.
    QVERIFY(control->testAttribute(Qt::WA_TranslucentBackground));
    // Only the two picture labels scale their contents to fill the label.
    QCOMPARE(control->hasScaledContents(), picture);
    QVERIFY(control->isVisibleTo(m_window.get()));
    if (name == QLatin1String("LabImgText"))
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

// The main window gives hints and the link look while the pointer is over a
// control, and resets them (or drags itself) on a move or press over its bare
// face: a control must see a plain move itself and pass none of it on.
void TestFeedPanel::mouseStaysOnControls()
{
    // A filter on the window counts events the window receives, which includes mouse events a
    // child ignores and passes up to its parent.
    MouseCounter window;
    m_window->installEventFilter(&window);
    for (ClickLabel *control : m_panel.Controls()) {
        MouseCounter seen;
        control->installEventFilter(&seen);
        // Point (4, 4) lies inside every control, the smallest of which is at least 16 high.
        const QPointF inside(4, 4);
        const QPointF global = control->mapToGlobal(inside);
        QMouseEvent move(QEvent::MouseMove, inside, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &release);
        control->removeEventFilter(&seen);
        // Exactly one move and two button events must reach each control, so none is lost or
        // repeated.
        QVERIFY2(seen.moves == 1 && seen.buttons == 2, qPrintable(control->objectName()));
        // The window's counts add up across all controls, so any event passed on by any control
        // fails here.
        QVERIFY2(window.moves == 0 && window.buttons == 0, qPrintable(control->objectName()));
    }
}

void TestFeedPanel::headlines()
{
    // Wherever they stood before, showing the feed puts them in their rows.
    for (ClickLabel *label : m_panel.Lablinebold)
        label->move(0, 0);
    show();

    // The fixture's colour names and bold flags, row by row.
    const QColor red(199, 84, 140), blue(11, 134, 181), green(113, 170, 59), gray(106, 102, 109), plain(128, 128, 128);
    const QList<QColor> colors = {red, blue, green, gray, plain, plain, plain, blue, green, gray, red, blue, green};
    const QList<bool> bold = {true, false, true, false, true, false, false, true, false, true, false, true, false};

    for (int n = 0; n < FeedHeadlineRows; ++n) {
        const ClickLabel *label = m_panel.Lablinebold[n];
        QCOMPARE(label->objectName(), QStringLiteral("Lablinebold%1").arg(n));
        QCOMPARE(label->text(), m_state.FeedItems[n].title);
        CheckHeadlinePlace(label, n);
        // Each row's colour comes from the fixture's colour name through the same mapping that
        // feedColor tests.
        QCOMPARE(label->palette().color(QPalette::WindowText), colors[n]);
        // The feed's flag sets bold and nothing else of the panel's font.
        QCOMPARE(label->font().bold(), bold[n]);
        QCOMPARE(label->font().family(), QStringLiteral("宋体"));
        QCOMPARE(label->font().pointSize(), n == 0 ? 12 : 9);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(m_panel.LabImgText->text(), QStringLiteral("本周壁纸：远山"));
    QCOMPARE(m_panel.LabImgText->palette().color(QPalette::WindowText), plain);
    QVERIFY(!m_panel.LabImgText->font().bold());
    QCOMPARE(m_panel.LabImgText->geometry(), QRect(268, 360, 171, 16));
    QCOMPARE(m_panel.Imgbizhi->geometry(), QRect(268, 227, 168, 128));
    QCOMPARE(m_panel.ImgAD->geometry(), QRect(15, 340, 228, 76));
    // Drawing the feed keeps both pictures scaled and keeps their link cursor.
    for (const ClickLabel *picture : {m_panel.Imgbizhi, m_panel.ImgAD}) {
        QVERIFY(picture->hasScaledContents());
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestFeedPanel::emptyTable()
{
    // While no feed could be read: blank captions, default colour, not bold.
    show();
    // The feed is drawn once first, so the empty showing must clear the text, colour and bold left
    // over from it.
    m_state.FeedItems = FeedTable{};
    show();
    for (const ClickLabel *label : m_panel.Lablinebold) {
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QVERIFY(!label->font().bold());
    }
    QVERIFY(m_panel.LabImgText->text().isEmpty());
}

void TestFeedPanel::pictures_data()
{
    QTest::addColumn<QString>("newsType");    // runlog newsimgtype
    QTest::addColumn<QString>("newsPicture"); // fixture stored as ImgNews + newsType; "" none, "damaged"
    QTest::addColumn<QString>("adPicture");   // the same for mainAD.gif
    QTest::addColumn<bool>("shipped");        // the four shipped pictures are there
    QTest::addColumn<bool>("defaultFeed");
    QTest::addColumn<QColor>("news");
    QTest::addColumn<QColor>("advert");
    QTest::addColumn<bool>("newsLinkKept");
    QTest::addColumn<bool>("adLinkKept");

    // Each picture source has its own colour: magenta and green for ImgNews and mainAD.gif, red
    // and blue for ImgNewsdefault.gif and mainADdefault.gif, yellow and cyan for Newsimg.gif and
    // ADimg.gif. An invalid colour means nothing is shown.
    const QColor downloadedNews(Qt::magenta), downloadedAd(Qt::green), fallbackNews(Qt::red), fallbackAd(Qt::blue),
        defaultNews(Qt::yellow), defaultAd(Qt::cyan), none;
    const QString jpg = QStringLiteral("pic-magenta.jpg");
    const QString gif = QStringLiteral("pic-lime.gif");
    QTest::newRow("downloaded") << ".jpg" << jpg << gif << true << false << downloadedNews << downloadedAd << true
                                << true;
    QTest::newRow("downloaded missing") << ".jpg"
                                        << ""
                                        << "" << true << false << fallbackNews << fallbackAd << false << false;
    QTest::newRow("downloaded news damaged")
        << ".jpg"
        << "damaged" << gif << true << false << fallbackNews << downloadedAd << false << true;
    // With no stored extension the news file is plain web/img/ImgNews, and it still loads.
    QTest::newRow("no extension stored") << "" << jpg << gif << true << false << downloadedNews << downloadedAd << true
                                         << true;
    // An extension that leads out of the folder is not followed: the news falls back to
    // ImgNewsdefault.gif and loses its link, while the advert is unaffected.
    QTest::newRow("stored extension leads outside")
        << "/../../../../etc/hostname" << jpg << gif << true << false << fallbackNews << downloadedAd << false << true;
    // With the default feed, Newsimg.gif and ADimg.gif are shown even though downloaded pictures
    // exist, and both links are kept.
    QTest::newRow("default feed") << ".jpg" << jpg << gif << true << true << defaultNews << defaultAd << true << true;
    QTest::newRow("default feed, downloaded missing")
        << ".jpg"
        << ""
        << "" << true << true << defaultNews << defaultAd << false << false;
    // With nothing on disk both labels end up with no pixmap, so Shown gives invalid colours and
    // both links are replaced.
    QTest::newRow("shipped pictures missing") << ".jpg"
                                              << ""
                                              << "" << false << false << none << none << false << false;
}

void TestFeedPanel::pictures()
{
    QFETCH(QString, newsType);
    QFETCH(QString, newsPicture);
    QFETCH(QString, adPicture);
    QFETCH(bool, shipped);
    QFETCH(bool, defaultFeed);
    QFETCH(QColor, news);
    QFETCH(QColor, advert);
    QFETCH(bool, newsLinkKept);
    QFETCH(bool, adLinkKept);

    // Both writes must succeed, so that ChoosePanelPictures reads back these exact types from the
    // ini.
    QVERIFY(Settings::Write(*m_ini, Settings::NewsImgType, newsType));
    QVERIFY(Settings::Write(*m_ini, Settings::AdImgType, QStringLiteral(".gif")));
    auto place = [this](const QString &relative, const QString &fixture) {
        if (!fixture.isEmpty())
            m_folder->write(relative,
                            fixture == QLatin1String("damaged") ? QByteArray("not a picture") : ReadFixture(fixture));
    };
    // A type starting with '/' is not appended, so that row writes the picture to plain ImgNews.
    // The chooser, looking for ImgNews plus the stored type, must still fall back.
    place(QStringLiteral("web/img/ImgNews") + (newsType.startsWith(QLatin1Char('/')) ? QString() : newsType),
          newsPicture);
    place(QStringLiteral("web/img/mainAD.gif"), adPicture);
    if (shipped) {
        place(QStringLiteral("web/img/ImgNewsdefault.gif"), QStringLiteral("pic-red.gif"));
        place(QStringLiteral("web/img/mainADdefault.gif"), QStringLiteral("pic-blue.gif"));
        place(QStringLiteral("web/img/Newsimg.gif"), QStringLiteral("pic-yellow.gif"));
        place(QStringLiteral("web/img/ADimg.gif"), QStringLiteral("pic-cyan.gif"));
    }
    if (defaultFeed)
        m_state.FeedItems[AdvertRow].title = QStringLiteral("defaultxml");
    // A picture from an earlier showing must not linger.
    m_panel.Imgbizhi->setPixmap(QPixmap(4, 4));
    m_panel.ImgAD->setPixmap(QPixmap(4, 4));

    show();

    QVERIFY2(Near(Shown(m_panel.Imgbizhi), news), qPrintable(Shown(m_panel.Imgbizhi).name()));
    QVERIFY2(Near(Shown(m_panel.ImgAD), advert), qPrintable(Shown(m_panel.ImgAD).name()));
    // Whenever a fallback picture is shown, the chooser replaces that row's link in m_state with a
    // general page on the same host; otherwise the feed's own link stays.
    QCOMPARE(m_state.FeedItems[NewsPictureRow].url, newsLinkKept
                                                        ? QStringLiteral("http://www.quellmor.example/news/13.html")
                                                        : QStringLiteral("http://www.quellmor.example/bizhi"));
    QCOMPARE(m_state.FeedItems[AdvertRow].url, adLinkKept ? QStringLiteral("http://www.quellmor.example/news/14.html")
                                                          : QStringLiteral("http://www.quellmor.example/"));
}

void TestFeedPanel::pictureLoads_data()
{
    // PictureLoads decides by the file's content, not its name: a GIF stored as .jpg loads, while
    // text or an empty file stored as .gif does not, and a missing file never loads.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("storedAs");
    QTest::addColumn<bool>("loads");
    QTest::newRow("gif") << "pic-red.gif"
                         << "a.gif" << true;
    QTest::newRow("jpeg") << "pic-magenta.jpg"
                          << "a.jpg" << true;
    QTest::newRow("gif stored as jpg") << "pic-red.gif"
                                       << "a.jpg" << true;
    QTest::newRow("text stored as gif") << "not-xml.html"
                                        << "a.gif" << false;
    QTest::newRow("empty file") << "empty.xml"
                                << "a.gif" << false;
    QTest::newRow("missing") << ""
                             << "a.gif" << false;
}

void TestFeedPanel::pictureLoads()
{
    QFETCH(QString, fixture);
    QFETCH(QString, storedAs);
    QFETCH(bool, loads);
    // An empty fixture leaves the file unwritten, giving the missing-file row.
    if (!fixture.isEmpty())
        m_folder->write(storedAs, ReadFixture(fixture));
    QCOMPARE(PictureLoads(m_folder->file(storedAs)), loads);
}

QTEST_MAIN(TestFeedPanel)
#include "tst_feedpanel.moc"
