/*
 * Draws each picture or document of the data set from its path below the program folder. Regular
 * expressions first recognise the names that carry numbers: a chart at the size its name gives, an
 * LED digit, or a square icon. Fixed names are then compared one by one. Any other name gives a
 * null image or an empty array, with a reason in error when error is non-null. Captions go through
 * QCoreApplication::translate, so the language installed at the time of the call decides their
 * text.
 */
#include "datasetart.h"

#include "art/chartart.h"
#include "art/faceart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

namespace {

// A 220 x 151 news picture: a landscape with its caption on a dark strip.
// The news pictures and the adverts belong to the default feeds: drawn in
// Chinese, and again in English for the English feed (web/img/en/).
QImage DrawNewsPicture(int variant, const QString &caption)
{
    QImage img(220, 151, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    PaintLandscape(p, QRectF(0, 0, 220, 151), variant);
    // The shade spans the same 33 px strip that is filled below. Alpha rises from 0 to 150 over
    // the first 35% (about 11.5 px) and then to 190, so the landscape fades into the dark band
    // rather than meeting a hard edge.
    QLinearGradient shade(0, 118, 0, 151);
    shade.setColorAt(0, QColor(0x10, 0x30, 0x14, 0));
    shade.setColorAt(0.35, QColor(0x10, 0x30, 0x14, 150));
    shade.setColorAt(1, QColor(0x10, 0x30, 0x14, 190));
    p.fillRect(QRectF(0, 118, 220, 33), shade);
    // The width 204 passed here is the width of the caption rectangle: 220 less an 8 px margin on
    // each side.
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
    // Variant 0 is the green card with the icon. Any other value gives the landscape behind a
    // white veil.
    if (variant == 0) {
        QLinearGradient g(0, 0, 224, 76);
        g.setColorAt(0, QColor(0x3f, 0xa6, 0x4a));
        g.setColorAt(1, FaceColor(FaceColors::LeafDark));
        p.fillRect(img.rect(), g);
        // Rings of the chart, large and faint, behind the text.
        p.setPen(QPen(QColor(255, 255, 255, 28), 6));
        p.setBrush(Qt::NoBrush);
        // Each ring is inset 9 px on every side from the one before. With i=0 the ring is 120 x
        // 116 at (150,-20), and with i=3 it is 66 x 62 at (177,7). The outer rings run past the
        // top and right edges and are clipped there.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(150 + i * 9, -20 + i * 9, 120 - i * 18, 116 - i * 18), 12, 12);
        p.drawImage(QPointF(10, 14), DrawProgramIcon(48));
        p.setPen(Qt::white);
        p.setFont(FaceFont(19, true));
        p.drawText(QRectF(68, 10, 152, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("Product", "Quellmor电脑版"));
        p.setFont(FaceFont(12));
        p.setPen(QColor(0xe4, 0xf5, 0xdf));
        p.drawText(QRectF(68, 40, 152, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("DataSet", "远眺几分钟 · 关爱双眼"));
    } else {
        PaintLandscape(p, QRectF(0, 0, 224, 76), 2);
        // The veil runs horizontally: nearly opaque at the left, where the text sits, and clear at
        // the right, so the landscape shows only there.
        QLinearGradient veil(0, 0, 224, 0);
        veil.setColorAt(0, QColor(255, 255, 255, 235));
        veil.setColorAt(0.55, QColor(255, 255, 255, 190));
        veil.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(img.rect(), veil);
        p.setPen(FaceColor(FaceColors::LeafDark));
        p.setFont(FaceFont(20, true));
        p.drawText(QRectF(12, 8, 200, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("DataSet", "护眼从远眺开始"));
        p.setFont(FaceFont(12));
        p.setPen(FaceColor(FaceColors::Ink));
        p.drawText(QRectF(12, 42, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("DataSet", "每小时，远眺一会儿"));
    }
    // The half-pixel offset puts the antialiased 1 px line exactly on the outermost pixel rows and
    // columns of the 224 x 76 image.
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 223, 75));
    return img;
}

// The settings dialog's decorative chart, with a hairline frame.
QImage DrawConfigChart()
{
    // The frame is 221 x 348, one less than the image, so its lines fall on the last column and
    // row of the 222 x 349 picture.
    QImage img = DrawChart(QSize(222, 349));
    QPainter p(&img);
    p.setPen(QColor(0x9a, 0xb8, 0x92));
    p.drawRect(0, 0, 221, 348);
    return img;
}

} // namespace

QImage DrawDataSetPicture(const QString &relativePath, QString *error)
{
    // The patterns are compiled once. Both numbers have at most 5 digits, so toInt cannot
    // overflow: "img/qlm/1920.1080.gif" gives QSize(1920,1080). A zero side, as in "0.1080", makes
    // the size empty, falls through the fixed names and ends in the error.
    static const QRegularExpression chart(QStringLiteral(R"(^img/qlm/(\d{1,5})\.(\d{1,5})\.gif$)"));
    static const QRegularExpression led(QStringLiteral(R"(^img/led/(\d)\.gif$)"));
    // Both sides must have 2 or 3 digits. The check below also needs them equal and within
    // 16..512, so "48x48" draws 48 px, while "16x32" or "999x999" ends in the error.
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

    // The comparisons below are exact and case-sensitive.
    const QString &n = relativePath;
    if (n == QLatin1String("img/led/point.gif"))
        return DrawLedPoint();
    // The start tip uses text -1; the numbered tips use 0 to 2.
    if (n == QLatin1String("img/imgtipstart.gif"))
        return DrawChartTip(ChartTipText(-1));
    if (n == QLatin1String("img/imgtip0.gif"))
        return DrawChartTip(ChartTipText(0));
    if (n == QLatin1String("img/imgtip1.gif"))
        return DrawChartTip(ChartTipText(1));
    if (n == QLatin1String("img/imgtip2.gif"))
        return DrawChartTip(ChartTipText(2));
    if (n == QLatin1String("web/img/Newsimg.gif"))
        return DrawNewsPicture(1, QCoreApplication::translate("DataSet", "绿色护眼壁纸 免费下载"));
    if (n == QLatin1String("web/img/ImgNewsdefault.gif"))
        return DrawNewsPicture(3, QCoreApplication::translate("DataSet", "清新绿色壁纸 养眼又护眼"));
    if (n == QLatin1String("web/img/ADimg.gif"))
        return DrawAdvert(0);
    if (n == QLatin1String("web/img/mainADdefault.gif"))
        return DrawAdvert(1);
    if (n == QLatin1String("img/startbox.gif"))
        return DrawPopupGround();
    if (n == QLatin1String("img/configchart.gif"))
        return DrawConfigChart();
    if (n == QLatin1String("img/hint.gif"))
        return DrawHintIcon();
    // The error pointer is optional, so a caller may only test the result.
    if (error)
        *error = QStringLiteral("no picture is drawn for %1").arg(relativePath);
    return {};
}

QByteArray DrawDataSetDocument(const QString &relativePath, QString *error)
{
    // Only the scalable SVG icon is a document here; PNG icon paths are handled as pictures.
    static const QRegularExpression icon(QStringLiteral(R"(^icons/hicolor/scalable/apps/[^/]+\.svg$)"));
    if (icon.match(relativePath).hasMatch())
        return ProgramIconSvg();
    if (error)
        *error = QStringLiteral("no document is made for %1").arg(relativePath);
    return {};
}
