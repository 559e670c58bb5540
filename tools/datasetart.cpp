#include "datasetart.h"

#include "art/chartart.h"
#include "art/faceart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The largest font, from pixelSize down, whose text fits the width.
QFont Fitting(const QString &text, int pixelSize, bool bold, double width)
{
    QFont f = FaceFont(pixelSize, bold);
    while (pixelSize > 9 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f = FaceFont(--pixelSize, bold);
    return f;
}

// A 234 x 30 tip for the chart window's top bar: the icon and one line.
QImage DrawTip(const QString &text)
{
    QImage img(234, 30, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    FillTopToBottom(p, img.rect(), QColor(0xf7, 0xfc, 0xf5), QColor(0xe2, 0xf0, 0xdc));
    p.setPen(QPen(QColor(0xb9, 0xd8, 0xae), 1));
    p.drawLine(QPointF(0, 29.5), QPointF(234, 29.5));
    p.drawImage(QPointF(6, 5), DrawProgramIcon(20));
    const QRectF room(32, 0, 198, 30);
    p.setFont(Fitting(text, 14, false, room.width()));
    p.setPen(FaceColor(FaceColors::LeafDark));
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

// A 220 x 151 news picture: a landscape with its caption on a dark strip.
// The news pictures and the adverts belong to the default feed, whose texts
// are shown as served: they are drawn in Chinese only.
QImage DrawNewsPicture(int variant, const QString &caption)
{
    QImage img(220, 151, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    PaintLandscape(p, QRectF(0, 0, 220, 151), variant);
    QLinearGradient shade(0, 118, 0, 151);
    shade.setColorAt(0, QColor(0x10, 0x30, 0x14, 0));
    shade.setColorAt(0.35, QColor(0x10, 0x30, 0x14, 150));
    shade.setColorAt(1, QColor(0x10, 0x30, 0x14, 190));
    p.fillRect(QRectF(0, 118, 220, 33), shade);
    p.setFont(Fitting(caption, 16, true, 204));
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 126, 204, 23), Qt::AlignLeft | Qt::AlignVCenter, caption);
    return img;
}

// A 224 x 76 advert for the product.
QImage DrawAdvert(int variant)
{
    QImage img(224, 76, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (variant == 0) {
        QLinearGradient g(0, 0, 224, 76);
        g.setColorAt(0, QColor(0x3f, 0xa6, 0x4a));
        g.setColorAt(1, FaceColor(FaceColors::LeafDark));
        p.fillRect(img.rect(), g);
        // Rings of the chart, large and faint, behind the text.
        p.setPen(QPen(QColor(255, 255, 255, 28), 6));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(150 + i * 9, -20 + i * 9, 120 - i * 18, 116 - i * 18), 12, 12);
        p.drawImage(QPointF(10, 14), DrawProgramIcon(48));
        p.setPen(Qt::white);
        p.setFont(FaceFont(19, true));
        p.drawText(QRectF(68, 10, 152, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quellmor电脑版"));
        p.setFont(FaceFont(12));
        p.setPen(QColor(0xe4, 0xf5, 0xdf));
        p.drawText(QRectF(68, 40, 152, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("远眺几分钟 · 关爱双眼"));
    } else {
        PaintLandscape(p, QRectF(0, 0, 224, 76), 2);
        QLinearGradient veil(0, 0, 224, 0);
        veil.setColorAt(0, QColor(255, 255, 255, 235));
        veil.setColorAt(0.55, QColor(255, 255, 255, 190));
        veil.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(img.rect(), veil);
        p.setPen(FaceColor(FaceColors::LeafDark));
        p.setFont(FaceFont(20, true));
        p.drawText(QRectF(12, 8, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("护眼从远眺开始"));
        p.setFont(FaceFont(12));
        p.setPen(FaceColor(FaceColors::Ink));
        p.drawText(QRectF(12, 42, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("每小时，远眺一会儿"));
    }
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 223, 75));
    return img;
}

// The 257 x 195 ground of the reminder pop-up. The pop-up's labels and
// buttons sit in x 10..175, y 108..190 and its close mark at the top right,
// so those places carry no text.
QImage DrawStartBox()
{
    QImage img(257, 195, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    FillTopToBottom(p, img.rect(), Qt::white, QColor(0xee, 0xf6, 0xea));

    PaintLogo(p, {10, 8}, 22, FaceColor(FaceColors::Leaf));
    p.setPen(QPen(FaceColor(FaceColors::Leaf), 2));
    p.drawLine(QPointF(0, 38), QPointF(257, 38));

    p.setPen(FaceColor(FaceColors::LeafDark));
    p.setFont(FaceFont(19, true));
    p.drawText(QRectF(12, 46, 160, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("DataSet", "眼睛累了吗？"));
    p.setPen(FaceColor(FaceColors::Ink));
    p.setFont(FaceFont(14));
    p.drawText(QRectF(12, 76, 160, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("DataSet", "休息几分钟吧！"));

    // A quiet ground for the countdown and the two buttons.
    p.setPen(QPen(QColor(0xcf, 0xe3, 0xc7), 1));
    p.setBrush(QColor(0xf4, 0xfa, 0xf1));
    p.drawRoundedRect(QRectF(8.5, 104.5, 164, 86), 6, 6);

    // The picture, framed like a photograph.
    const QRectF photo(180, 46, 68, 142);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawRoundedRect(photo.adjusted(-1, -1, 3, 3), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(photo.adjusted(-3, -3, 3, 3), 4, 4);
    PaintLandscape(p, photo, 2);

    p.setPen(QPen(QColor(0x8f, 0xbf, 0x88), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 256, 194));
    return img;
}

// The settings dialog's decorative chart, with a hairline frame.
QImage DrawConfigChart()
{
    QImage img = DrawChart(QSize(222, 349));
    QPainter p(&img);
    p.setPen(QColor(0x9a, 0xb8, 0x92));
    p.drawRect(0, 0, 221, 348);
    return img;
}

} // namespace

QImage DrawDataSetPicture(const QString &relativePath, QString *error)
{
    static const QRegularExpression chart(QStringLiteral(R"(^img/qlm/(\d{1,5})\.(\d{1,5})\.gif$)"));
    static const QRegularExpression led(QStringLiteral(R"(^img/led/(\d)\.gif$)"));
    static const QRegularExpression icon(QStringLiteral(R"(^icons/hicolor/(\d{2,3})x(\d{2,3})/apps/[^/]+\.png$)"));
    if (const auto m = chart.match(relativePath); m.hasMatch()) {
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        if (!size.isEmpty())
            return DrawChart(size);
    }
    if (const auto m = led.match(relativePath); m.hasMatch())
        return DrawLedDigit(m.captured(1).toInt());
    if (const auto m = icon.match(relativePath); m.hasMatch()) {
        const int size = m.captured(1).toInt();
        if (size == m.captured(2).toInt() && size >= 16 && size <= 512)
            return DrawProgramIcon(size);
    }

    const QString &n = relativePath;
    if (n == QLatin1String("img/led/point.gif"))
        return DrawLedPoint();
    if (n == QLatin1String("img/imgtipstart.gif"))
        return DrawTip(QCoreApplication::translate("DataSet", "欢迎使用Quellmor，放松远眺吧"));
    if (n == QLatin1String("img/imgtip0.gif"))
        return DrawTip(QCoreApplication::translate("DataSet", "凝视图中心，由外向内慢慢看"));
    if (n == QLatin1String("img/imgtip1.gif"))
        return DrawTip(QCoreApplication::translate("DataSet", "放松眼部肌肉，记得多眨眨眼"));
    if (n == QLatin1String("img/imgtip2.gif"))
        return DrawTip(QCoreApplication::translate("DataSet", "坚持远眺，双眼更明亮"));
    if (n == QLatin1String("web/img/Newsimg.gif"))
        return DrawNewsPicture(1, QStringLiteral("绿色护眼壁纸 免费下载"));
    if (n == QLatin1String("web/img/ImgNewsdefault.gif"))
        return DrawNewsPicture(3, QStringLiteral("清新绿色壁纸 养眼又护眼"));
    if (n == QLatin1String("web/img/ADimg.gif"))
        return DrawAdvert(0);
    if (n == QLatin1String("web/img/mainADdefault.gif"))
        return DrawAdvert(1);
    if (n == QLatin1String("img/startbox.gif"))
        return DrawStartBox();
    if (n == QLatin1String("img/configchart.gif"))
        return DrawConfigChart();
    if (n == QLatin1String("img/hint.gif"))
        return DrawHintIcon();
    if (error)
        *error = QStringLiteral("no picture is drawn for %1").arg(relativePath);
    return {};
}

QByteArray DrawDataSetDocument(const QString &relativePath, QString *error)
{
    static const QRegularExpression icon(QStringLiteral(R"(^icons/hicolor/scalable/apps/[^/]+\.svg$)"));
    if (icon.match(relativePath).hasMatch())
        return ProgramIconSvg();
    if (error)
        *error = QStringLiteral("no document is made for %1").arg(relativePath);
    return {};
}
