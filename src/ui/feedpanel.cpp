#include "feedpanel.h"

#include "ui/songfont.h"

#include "logic/feed/feedcolor.h"
#include "platform/datetext.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int RightColumnLeft = 452;
constexpr int LeftColumnLeft = 16;
constexpr int HeadlineHeight = 16;

// SimSun asked for by name, as everywhere on the main window; bold is set
// plainly off so only the feed's flag makes a headline bold.
// A link on the main window's face: the face shows through it, and a mouse
// move or press over it is its own and never the bare window's, which would
// drag the window or drop the link look.
ClickLabel *MakeLink(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, double points)
{
    auto *label = new ClickLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(SongFont(points));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setMouseTracking(true);
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->setCursor(Qt::PointingHandCursor);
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

// A headline's place: its row, and a height that holds its text with the
// underline of the link look in the font it has (bold or not). A headline
// taller than a row grows about the row's middle, so its text stays where
// the row puts it.
QRect HeadlinePlace(int n, const QFont &font)
{
    int height = HeadlineHeight;
    for (bool bold : {false, true}) {
        QFont f = font;
        f.setBold(bold);
        f.setUnderline(true);
        const QFontMetrics fm(f);
        // Centred text: its top is (height - fm.height()) / 2 below the
        // label's, and the underline ends underlinePos + lineWidth below
        // the baseline.
        height = std::max(height, 2 * (fm.ascent() + fm.underlinePos() + fm.lineWidth()) - fm.height() + 1);
    }
    height += height % 2; // grows evenly above and below the row's middle
    const QPoint row = HeadlinePosition(n);
    return QRect(row.x(), row.y() - (height - HeadlineHeight) / 2, n <= 7 ? 200 : 229, height);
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

} // namespace

std::array<ClickLabel *, FeedHeadlineRows + 3> FeedPanel::Controls() const
{
    std::array<ClickLabel *, FeedHeadlineRows + 3> all{};
    std::copy(Lablinebold.begin(), Lablinebold.end(), all.begin());
    all[FeedHeadlineRows] = Imgbizhi;
    all[FeedHeadlineRows + 1] = LabImgText;
    all[FeedHeadlineRows + 2] = ImgAD;
    return all;
}

FeedPanel CreateFeedPanel(QWidget *parent)
{
    FeedPanel panel;
    // Placeholder captions until the feed is shown.
    const QString headline = QCoreApplication::translate("FeedPanel", "显示器视力保护色设置护眼神器");
    for (int n = 0; n < FeedHeadlineRows; ++n) {
        const double points = n == 0 ? 12 : 9;
        panel.Lablinebold[n] = MakeLink(parent, QStringLiteral("Lablinebold%1").arg(n), headline,
                                        HeadlinePlace(n, SongFont(points)), points);
    }
    panel.Imgbizhi = MakeLink(parent, QStringLiteral("Imgbizhi"), QString(), QRect(268, 227, 168, 128), 9);
    panel.LabImgText = MakeLink(parent, QStringLiteral("LabImgText"),
                                QCoreApplication::translate("FeedPanel", "载绿色壁纸下载绿色壁纸下载"),
                                QRect(268, 360, 171, HeadlineHeight), 9);
    panel.ImgAD = MakeLink(parent, QStringLiteral("ImgAD"), QString(), QRect(15, 340, 228, 76), 9);
    for (ClickLabel *picture : {panel.Imgbizhi, panel.ImgAD})
        picture->setScaledContents(true);
    // The caption starts in the link look the window gives it at rest: grey,
    // and plainly not underlined.
    QFont captionFont = panel.LabImgText->font();
    captionFont.setUnderline(false);
    panel.LabImgText->setFont(captionFont);
    SetTextColor(panel.LabImgText, ColorFromBgr(FeedDefaultColorValue));
    return panel;
}

void ShowFeed(const FeedTable &items, const PanelPictures &pictures, FeedPanel &panel)
{
    for (int n = 0; n < FeedHeadlineRows; ++n) {
        ClickLabel *label = panel.Lablinebold[n];
        label->setText(items[n].title);
        SetTextColor(label, FeedColor(items, n));
        // An empty or unreadable flag (an empty table, a hand-edited feed)
        // shows the headline plain.
        SetBold(label, DateText::ToBool(items[n].bold).value_or(false));
        label->setGeometry(HeadlinePlace(n, label->font()));
    }

    panel.LabImgText->setText(items[NewsPictureRow].title);
    SetTextColor(panel.LabImgText, ColorFromBgr(FeedDefaultColorValue));
    ShowPicture(panel.Imgbizhi, pictures.news);
    ShowPicture(panel.ImgAD, pictures.advert);
}
