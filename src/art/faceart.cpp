/*
 * Paints the program's own artwork with QPainter: the main, about and settings window backgrounds,
 * the chart tip strip, the reminder popup's ground, the LED digits and point, a small hint icon,
 * and the program icon both as pixels and as SVG text. Every picture starts in FaceImage, which
 * sizes it in device pixels and sets its pixel ratio, so the drawing code uses logical coordinates
 * such as 670 x 450 at any ratio. The shared helpers FaceFont, FaceColor and FillTopToBottom, the
 * landscape scene and the logo (the pixel icon plus the name) are combined into each face. The SVG
 * icon is built from the same band insets, corner share and colours as the pixel icon.
 */
#include "faceart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// A text of the faces in the painter's font, made smaller where it is wider
// than its place: a translation can be longer than the Chinese, which fits.
void DrawFitted(QPainter &p, const QRectF &r, int flags, const QString &text)
{
    // Works on a copy of the painter's font, so shrinking it never changes the font the caller
    // set.
    QFont f = p.font();
    // Only a font sized in pixels is shrunk: a font sized in points reports -1 here and is drawn
    // unchanged.
    int pixels = f.pixelSize();
    if (pixels > 0) {
        // Shrinks one pixel at a time and stops at 8 pixels even if the text is still too wide.
        // For example, a 13-pixel tab label that is too wide at 13 and 12 but fits at 11 is drawn
        // at 11.
        while (pixels > 8 && QFontMetricsF(f).horizontalAdvance(text) > r.width())
            f.setPixelSize(--pixels);
    }
    // save and restore keep the shrunken font from staying on the painter for the caller's next
    // text.
    p.save();
    p.setFont(f);
    p.drawText(r, flags, text);
    p.restore();
}

// A hill line made of a few overlaid sine waves, closed down to the bottom of
// the scene, so each layer reads as a soft, irregular ridge.
QPainterPath HillPath(double w, double h, double base, double amplitude, double phase, double waves)
{
    QPainterPath path;
    // Starts and ends at the bottom corners, so the filled shape covers everything below the ridge
    // down to the scene's bottom edge.
    path.moveTo(0, h);
    // About one point for every 3 units of width, never fewer than 8. At w = 670 this gives 223
    // steps, which is 224 ridge points plus the two corners.
    const int steps = std::max(8, int(w / 3));
    for (int i = 0; i <= steps; ++i) {
        const double x = w * i / steps;
        // Across the width, t runs from phase to phase + 2π·waves, so waves is the number of
        // periods of the main wave that are shown.
        const double t = x / w * 2 * std::numbers::pi * waves + phase;
        // The weights 0.6, 0.3 and 0.1 add up to 1, so the ridge always stays within base ±
        // amplitude.
        const double y =
            base - amplitude * (0.6 * std::sin(t) + 0.3 * std::sin(2.3 * t + 1.1) + 0.1 * std::sin(5.1 * t + 0.4));
        path.lineTo(x, y);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

// Three overlapping ellipses, all scaled by s. The white is translucent (alpha 200), so the places
// where ellipses overlap read as denser.
void PaintCloud(QPainter &p, QPointF c, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(c, 1.6 * s, 0.55 * s);
    p.drawEllipse(c + QPointF(-0.6 * s, -0.25 * s), 0.7 * s, 0.5 * s);
    p.drawEllipse(c + QPointF(0.35 * s, -0.4 * s), 0.8 * s, 0.6 * s);
}

// The trunk is 0.08·height wide and rises 0.45·height from the foot. The crown is three ellipses
// centred 0.62·height above the foot. A shade of 0 picks one pair of greens, and any other value
// picks the other pair.
void PaintTree(QPainter &p, QPointF foot, double height, int shade)
{
    const double crown = height * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4f, 0x2a));
    p.drawRect(QRectF(foot.x() - height * 0.04, foot.y() - height * 0.45, height * 0.08, height * 0.45));
    const QColor dark = shade == 0 ? QColor(0x2f, 0x7a, 0x34) : QColor(0x3c, 0x86, 0x3a);
    const QColor light = shade == 0 ? QColor(0x4f, 0x9e, 0x45) : QColor(0x66, 0xad, 0x4e);
    const QPointF centre(foot.x(), foot.y() - height * 0.62);
    // The gradient's centre is moved up and to the left of the crown, so the crown looks lit from
    // the top left.
    QRadialGradient g(centre + QPointF(-crown * 0.3, -crown * 0.35), crown * 1.3);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.drawEllipse(centre, crown * 0.8, crown);
    p.drawEllipse(centre + QPointF(-crown * 0.45, crown * 0.3), crown * 0.55, crown * 0.6);
    p.drawEllipse(centre + QPointF(crown * 0.45, crown * 0.3), crown * 0.55, crown * 0.6);
}

// Seven-segment geometry of the 24 x 35 digit cell.
constexpr double LedThick = 4.0;
// These are the x positions of the centre lines of the left and right vertical segments.
constexpr double LedLeft = 5.0, LedRight = 19.0;
constexpr double LedTop = 4.0, LedMid = 17.5, LedBottom = 31.0;
// Each segment is shortened by this gap at both ends, so neighbouring segments do not touch at the
// corners.
constexpr double LedGap = 1.0;

// A segment counts as horizontal when both ends share a y; otherwise it is vertical at from.x. It
// is a six-point shape with pointed ends. For example, the top segment from (5,4) to (19,4) runs
// from x 6 to 18 and is 4 units thick, between y 2 and 6.
QPolygonF Segment(QPointF from, QPointF to)
{
    const double h = LedThick / 2;
    if (from.y() == to.y()) {
        const double x1 = from.x() + LedGap, x2 = to.x() - LedGap, y = from.y();
        return QPolygonF({{x1, y}, {x1 + h, y - h}, {x2 - h, y - h}, {x2, y}, {x2 - h, y + h}, {x1 + h, y + h}});
    }
    const double y1 = from.y() + LedGap, y2 = to.y() - LedGap, x = from.x();
    return QPolygonF({{x, y1}, {x + h, y1 + h}, {x + h, y2 - h}, {x, y2}, {x - h, y2 - h}, {x - h, y1 + h}});
}

// Segments a to g, in the usual order: top, upper right, lower right, bottom,
// lower left, upper left, middle.
std::array<QPolygonF, 7> Segments()
{
    // The order must match the bit numbers in DigitSegments, because PaintLedCell tests bit i for
    // segs[i].
    return {Segment({LedLeft, LedTop}, {LedRight, LedTop}),     Segment({LedRight, LedTop}, {LedRight, LedMid}),
            Segment({LedRight, LedMid}, {LedRight, LedBottom}), Segment({LedLeft, LedBottom}, {LedRight, LedBottom}),
            Segment({LedLeft, LedMid}, {LedLeft, LedBottom}),   Segment({LedLeft, LedTop}, {LedLeft, LedMid}),
            Segment({LedLeft, LedMid}, {LedRight, LedMid})};
}

// Bit n set: segment n (a = bit 0) is lit.
constexpr std::array<int, 10> DigitSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void PaintLedCell(QPainter &p, int digit)
{
    // A digit outside 0 to 9 lights nothing, so all seven segments are drawn unlit. The main face
    // uses -1 for this.
    const int lit = (digit >= 0 && digit <= 9) ? DigitSegments[digit] : 0;
    const auto segs = Segments();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The unlit segments are drawn without a pen, so they keep their exact shape.
    for (int i = 0; i < 7; ++i) {
        if (lit & (1 << i))
            continue;
        p.setBrush(FaceColor(FaceColors::LedUnlit));
        p.drawPolygon(segs[i]);
    }
    // A faint halo around the lit segments, as a real LED glows.
    for (int i = 0; i < 7; ++i) {
        if (!(lit & (1 << i)))
            continue;
        // The lit segments get a 2.5-unit translucent outline (alpha 60). It reaches beyond the
        // polygon's edge, and that spill is the glow.
        p.setPen(QPen(FaceColor(FaceColors::LedLit, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(FaceColor(FaceColors::LedLit));
        p.drawPolygon(segs[i]);
    }
}

// The tab has a straight left side, a top-left corner of radius 5 and a curved top-right corner,
// and then slants out to 4 units past r.right at the bottom. Its label is inset 10 on the left and
// 4 on the right, starts at 13 pixels bold and is shrunk by DrawFitted.
void PaintTab(QPainter &p, const QRectF &r, const QString &text)
{
    QPainterPath path;
    const double rad = 5;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + rad);
    path.quadTo(r.left(), r.top(), r.left() + rad, r.top());
    path.lineTo(r.right() - rad - 6, r.top());
    path.quadTo(r.right() - 6, r.top(), r.right() - 3, r.top() + rad);
    path.lineTo(r.right() + 4, r.bottom());
    path.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x45, 0xa5, 0x4f));
    g.setColorAt(1, FaceColor(FaceColors::Leaf));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.setPen(Qt::white);
    p.setFont(FaceFont(13, true));
    DrawFitted(p, r.adjusted(10, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The shadow is the same rounded rectangle in faint black, moved by (1.5, 1.5) and drawn first.
// The white panel drawn on top leaves only the shadow's bottom and right edges showing.
void PaintPanel(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(r.translated(1.5, 1.5), 4, 4);
    p.setPen(QPen(QColor(0xb3, 0xd4, 0xa9), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 4, 4);
}

} // namespace

// The pixel size is ceil(size·ratio − 0.01), so a product that lands a hair above a whole number
// is not rounded up a pixel. For example, 670 × 1.25 = 837.5 gives 838, and 24 × 1.5 = 36 stays
// 36. A zero, negative or NaN ratio fails ratio > 0 and becomes 1.
QImage FaceImage(QSize size, QImage::Format format, qreal ratio)
{
    if (!(ratio > 0))
        ratio = 1;
    QImage img(int(std::ceil(size.width() * ratio - 0.01)), int(std::ceil(size.height() * ratio - 0.01)), format);
    // With the ratio set, painters and drawImage treat the image as size units, not pixels.
    img.setDevicePixelRatio(ratio);
    return img;
}

QColor FaceColor(QRgb rgb, int alpha)
{
    // The colour's own alpha is replaced by the alpha passed in.
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alpha);
    return c;
}

void FillTopToBottom(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient is vertical and runs from r's top edge to its bottom edge in the painter's
    // coordinates.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

QFont FaceFont(int pixelSize, bool bold)
{
    QFont f;
    // The families are tried in the order listed, and the first one installed is used. The size is
    // in pixels, so text keeps its place in the fixed layouts.
    f.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void PaintLandscape(QPainter &p, const QRectF &r, int variant)
{
    // save, the clip and the translate let every coordinate below be relative to r without drawing
    // outside it. restore at the end undoes them, along with the pen, brush and hints.
    p.save();
    p.setClipRect(r);
    p.translate(r.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    const double w = r.width(), h = r.height();

    QLinearGradient sky(0, 0, 0, h * 0.65);
    // Variant 3 alone gets the warm sky, and further down it also gets the sun at half height
    // instead of 0.26.
    sky.setColorAt(0, variant == 3 ? QColor(0xf6, 0xd9, 0xb0) : QColor(0xb9, 0xdf, 0xf4));
    sky.setColorAt(1, variant == 3 ? QColor(0xfb, 0xf1, 0xdc) : QColor(0xec, 0xf7, 0xee));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // The sun's x is picked with variant & 3, so any variant reads inside the table.
    static const double sunX[] = {0.14, 0.78, 0.7, 0.5};
    const QPointF sun(w * sunX[variant & 3], h * (variant == 3 ? 0.5 : 0.26));
    // The halo's radius is 0.28 of the scene's longer side, and it fades to fully transparent at
    // its edge.
    const double glow = std::max(w, h) * 0.28;
    QRadialGradient halo(sun, glow);
    halo.setColorAt(0, QColor(255, 252, 225, 230));
    halo.setColorAt(0.25, QColor(255, 248, 210, 120));
    halo.setColorAt(1, QColor(255, 248, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(sun, glow, glow);
    p.setBrush(QColor(0xff, 0xf4, 0xc0));
    p.drawEllipse(sun, h * 0.07, h * 0.07);

    PaintCloud(p, QPointF(w * (variant == 1 ? 0.25 : 0.42), h * 0.16), h * 0.09);
    PaintCloud(p, QPointF(w * (variant == 1 ? 0.6 : 0.86), h * 0.24), h * 0.07);

    // Each variant shifts its hills by 1.7. The three layers are offset from that by 0, 2.0 and
    // 4.0, so their ridges do not line up.
    const double phase = variant * 1.7;
    p.setBrush(QColor(0xa9, 0xcf, 0xa6));
    // The far hill sits at 0.56·h and the nearer one at 0.68·h. They are drawn back to front, so
    // the nearer one covers the farther one.
    p.drawPath(HillPath(w, h, h * 0.56, h * 0.08, phase, 1.3));
    p.setBrush(QColor(0x86, 0xbf, 0x6f));
    p.drawPath(HillPath(w, h, h * 0.68, h * 0.07, phase + 2.0, 1.8));

    // The lake, spanning about 0.71·h to 0.89·h, is drawn before the meadow. For this variant the
    // meadow's ridge drops to 0.92·h ± 0.05·h, so most of the lake stays visible.
    if (variant == 1) {
        // A still lake that mirrors the sky.
        QLinearGradient lake(0, h * 0.72, 0, h * 0.9);
        lake.setColorAt(0, QColor(0xb6, 0xdc, 0xee));
        lake.setColorAt(1, QColor(0x8e, 0xc6, 0xde));
        p.setBrush(lake);
        p.drawEllipse(QPointF(w * 0.55, h * 0.8), w * 0.5, h * 0.09);
    }

    QLinearGradient meadow(0, h * 0.75, 0, h);
    meadow.setColorAt(0, QColor(0x6e, 0xb4, 0x56));
    meadow.setColorAt(1, QColor(0x4d, 0x98, 0x42));
    p.setBrush(meadow);
    p.drawPath(HillPath(w, h, variant == 1 ? h * 0.92 : h * 0.82, h * 0.05, phase + 4.0, 1.1));

    // Tree heights are shares of the scene's height: 0.34·h scaled per variant, while variant 2
    // uses 0.42·h and 0.22·h directly.
    const double tree = h * 0.34;
    switch (variant & 3) {
    case 0:
        PaintTree(p, {w * 0.05, h * 0.86}, tree, 0);
        PaintTree(p, {w * 0.28, h * 0.82}, tree * 0.8, 1);
        PaintTree(p, {w * 0.33, h * 0.84}, tree * 0.6, 0);
        break;
    case 1:
        PaintTree(p, {w * 0.12, h * 0.9}, tree * 1.1, 0);
        PaintTree(p, {w * 0.88, h * 0.74}, tree * 0.6, 1);
        break;
    case 2:
        PaintTree(p, {w * 0.3, h * 0.88}, h * 0.42, 0);
        PaintTree(p, {w * 0.75, h * 0.8}, h * 0.22, 1);
        break;
    default:
        PaintTree(p, {w * 0.85, h * 0.8}, tree * 0.9, 1);
        break;
    }
    p.restore();
}

namespace {
// The icon's bands, from the outside in: each one's inset as a share of the
// icon's size. The even bands are green, the odd ones white; each band is a
// rounded square with corners 0.22 of its own width.
constexpr std::array<double, 7> IconInsets{0.0, 0.1, 0.18, 0.25, 0.31, 0.36, 0.4};
constexpr double IconCorner = 0.22;
constexpr QRgb IconGreenLight = 0xff4cb055; // a green band's top-left; its bottom-right is LeafDark
} // namespace

// The image is transparent premultiplied ARGB, so whatever lies behind shows outside the rounded
// corners. A size of zero or less returns that image without painting.
QImage DrawProgramIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (size <= 0)
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Each band is drawn over the one before it at a larger inset. At size 32 the innermost band
    // starts at an inset of 12.8 and is 6.4 pixels square.
    const double s = size;
    // Alternating bands narrowing toward the centre, as on the chart.
    for (size_t i = 0; i < IconInsets.size(); ++i) {
        const double in = IconInsets[i] * s;
        const QRectF r(in, in, s - 2 * in, s - 2 * in);
        // The corner radius is kept at 0.5 or more, so tiny icons still get rounded corners.
        const double rad = std::max(0.5, r.width() * IconCorner);
        if (i % 2 == 0) {
            // Each green band's blend runs diagonally across its own rectangle, not across the
            // whole icon.
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, FaceColor(IconGreenLight));
            g.setColorAt(1, FaceColor(FaceColors::LeafDark));
            p.setBrush(g);
        } else {
            p.setBrush(Qt::white);
        }
        p.drawRoundedRect(r, rad, rad);
    }
    return img;
}

void PaintProgramIcon(QPainter &p, QPointF topLeft, int size)
{
    // A painter without a device is treated as ratio 1. At ratio 1 the icon is drawn at exactly
    // size pixels.
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (ratio == 1.0 || size <= 0) {
        p.drawImage(topLeft, DrawProgramIcon(size));
        return;
    }
    // Drawn with the device's pixels, and placed as size units square.
    const int pixels = int(std::lround(size * ratio));
    QImage icon = DrawProgramIcon(pixels);
    icon.setDevicePixelRatio(double(pixels) / size);
    p.drawImage(topLeft, icon);
}

QByteArray ProgramIconSvg()
{
    // Drawn on a 256-unit square; scaled by whoever shows it.
    constexpr double s = 256;
    // Numbers are written with two decimals. For example, inset 0.1 × 256 becomes 25.60.
    const auto number = [](double v) { return QByteArray::number(v, 'f', 2); };
    // QColor::name gives #rrggbb, so any alpha in the colour is dropped.
    const auto hex = [](QRgb c) { return QColor(c).name().toLatin1(); };
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
                     "  <defs>\n";
    // Gradients are made only for the even, green bands (i += 2), with ids g0, g2, g4 and g6. The
    // ids must match the url references written in the loop below.
    for (size_t i = 0; i < IconInsets.size(); i += 2) {
        const double in = IconInsets[i] * s;
        // Each green band's blend runs from its own top-left to its
        // bottom-right corner, as on the pixel icon.
        svg += "    <linearGradient id=\"g" + QByteArray::number(qulonglong(i)) +
               "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + number(in) + "\" y1=\"" + number(in) + "\" x2=\"" +
               number(s - in) + "\" y2=\"" + number(s - in) + "\">\n" + "      <stop offset=\"0\" stop-color=\"" +
               hex(IconGreenLight) + "\"/>\n" + "      <stop offset=\"1\" stop-color=\"" + hex(FaceColors::LeafDark) +
               "\"/>\n" + "    </linearGradient>\n";
    }
    svg += "  </defs>\n";
    for (size_t i = 0; i < IconInsets.size(); ++i) {
        const double in = IconInsets[i] * s;
        const double width = s - 2 * in;
        // A green band names the chart's green after its blend, for a
        // renderer that draws no blends.
        const QByteArray fill = i % 2 == 0 ? "url(#g" + QByteArray::number(qulonglong(i)) + ") " + hex(FaceColors::Leaf)
                                           : QByteArray("#ffffff");
        // Only rx is written: by SVG's rules ry then equals rx, giving the same round corners as
        // drawRoundedRect with equal radii.
        svg += "  <rect x=\"" + number(in) + "\" y=\"" + number(in) + "\" width=\"" + number(width) + "\" height=\"" +
               number(width) + "\" rx=\"" + number(width * IconCorner) + "\" fill=\"" + fill + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

// A 16 x 16 opaque picture filled with the tip ground colour, the same colour as the settings
// face's tip strip, so its square edges do not show there. It is an orange disc with a white bar
// and a white dot.
QImage DrawHintIcon(qreal ratio)
{
    QImage img = FaceImage(QSize(16, 16), QImage::Format_RGB32, ratio);
    img.fill(FaceColor(FaceColors::TipGround));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, QColor(0xff, 0xc1, 0x4d));
    g.setColorAt(1, QColor(0xe8, 0x8a, 0x10));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 3.5, 2, 6.5), 1, 1);
    p.drawEllipse(QRectF(7, 11, 2, 2));
    return img;
}

QImage DrawLedDigit(int digit, qreal ratio)
{
    // The 24 x 35 cell matches the Led constants' geometry. Digit -1 draws an all-dark cell.
    QImage img = FaceImage(QSize(24, 35), QImage::Format_RGB32, ratio);
    img.fill(FaceColor(FaceColors::LedGround));
    QPainter p(&img);
    PaintLedCell(p, digit);
    return img;
}

// The 9 x 38 cell is taller than a digit cell. The dot sits at LedBottom, level with the bottom
// segment of the digits.
QImage DrawLedPoint(qreal ratio)
{
    QImage img = FaceImage(QSize(9, 38), QImage::Format_RGB32, ratio);
    img.fill(FaceColor(FaceColors::LedGround));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(FaceColor(FaceColors::LedLit, 60), 2.0));
    p.setBrush(FaceColor(FaceColors::LedLit));
    p.drawEllipse(QPointF(4.5, LedBottom), 2.3, 2.3);
    return img;
}

// The name is set at 0.72 of the icon size and starts 1.18 icon sizes from the left, 2 units wider
// than its advance. The returned rectangle spans from topLeft to the text's bottom right, so
// callers can place things below or beside it.
QRectF PaintLogo(QPainter &p, QPointF topLeft, int iconSize, QColor textColor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    PaintProgramIcon(p, topLeft, iconSize);
    const QFont f = FaceFont(int(iconSize * 0.72), true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const QString name = QStringLiteral("Quellmor");
    // The text box is iconSize tall with vertical centring, so the name lines up with the middle
    // of the icon.
    const QRectF text(topLeft.x() + iconSize * 1.18, topLeft.y(), fm.horizontalAdvance(name) + 2, iconSize);
    p.setPen(textColor);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
    p.restore();
    return QRectF(topLeft, QPointF(text.right(), text.bottom()));
}

QImage DrawMainFace(const QString &webHost, qreal ratio)
{
    QImage img = FaceImage(QSize(670, 450), QImage::Format_RGB32, ratio);
    img.fill(FaceColor(FaceColors::Paper));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Header.
    FillTopToBottom(p, QRectF(0, 0, 670, 84), Qt::white, QColor(0xea, 0xf4, 0xe5));
    // The tagline below is placed against the logo's returned left edge.
    const QRectF logo = PaintLogo(p, {16, 14}, 40, FaceColor(FaceColors::Leaf));
    p.setFont(FaceFont(12));
    p.setPen(FaceColor(FaceColors::InkSoft));
    DrawFitted(p, QRectF(logo.left() + 1, 58, 180, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "电脑版 · 远眺护眼，关爱双眼"));

    // The usage counter: caption left of the LED digits, the digits' dark
    // panel, and the per-cent sign after them.
    p.setFont(FaceFont(15, true));
    p.setPen(FaceColor(FaceColors::LeafDark));
    DrawFitted(p, QRectF(196, 26, 136, 22), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "今日用眼健康指数"));
    p.setFont(FaceFont(11));
    p.setPen(FaceColor(FaceColors::InkSoft));
    DrawFitted(p, QRectF(196, 50, 136, 16), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "远眺时间占开机时间"));
    // Half-pixel coordinates put 1-unit outlines on whole device pixels at ratio 1, so they are
    // drawn sharp. The same is done for the other framed shapes.
    const QRectF led(338.5, 22.5, 126, 50);
    p.setPen(QPen(QColor(0x2e, 0x5a, 0x36), 1));
    p.setBrush(FaceColor(FaceColors::LedGround));
    p.drawRoundedRect(led, 6, 6);
    p.drawImage(QPointF(344, 28), DrawLedDigit(-1, ratio)); // the tens place when it is dark
    p.setFont(FaceFont(26, true));
    p.setPen(FaceColor(FaceColors::LedLit));
    p.drawText(QRectF(436, 28, 26, 38), Qt::AlignCenter, QStringLiteral("%"));

    // A small slogan at the far right of the header.
    p.setFont(FaceFont(12));
    p.setPen(QColor(0x6a, 0xa8, 0x62));
    DrawFitted(p, QRectF(476, 26, 180, 18), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "每天远眺几分钟"));
    DrawFitted(p, QRectF(476, 46, 180, 18), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "视力健康看得见"));

    // The landscape band, with a frosted pane that keeps the buttons, the
    // hint line and the settings link on a calm ground.
    const QRectF band(0, 84, 670, 114);
    PaintLandscape(p, band, 0);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(0, 84.5), QPointF(670, 84.5));
    p.setPen(QPen(QColor(0xc4, 0xdd, 0xbb), 2));
    p.drawLine(QPointF(0, 198), QPointF(670, 198));
    p.setPen(QPen(QColor(255, 255, 255, 230), 1));
    p.setBrush(QColor(255, 255, 255, 170));
    // The pane is translucent white over the landscape, so the scene still shows faintly through
    // it.
    p.drawRoundedRect(QRectF(288.5, 88.5, 366, 98), 8, 8);

    // The two feed panels; their headings are tabs above the frames, clear
    // of the headlines that start at the frames' top.
    const QRectF left(8.5, 219.5, 242, 201);
    const QRectF right(258.5, 219.5, 402, 206);
    PaintPanel(p, left);
    PaintPanel(p, right);
    PaintTab(p, QRectF(8.5, 201, 112, 19), QCoreApplication::translate("Faces", "Quellmor必读"));
    PaintTab(p, QRectF(258.5, 201, 100, 19), QCoreApplication::translate("Faces", "健康用电脑"));
    p.setPen(QPen(QColor(0xd6, 0xe6, 0xd0), 1, Qt::DashLine));
    p.drawLine(QPointF(16, 336.5), QPointF(242, 336.5));
    p.drawLine(QPointF(444.5, 229), QPointF(444.5, 416));
    p.setPen(QPen(QColor(0xdd, 0xe8, 0xda), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(266.5, 225.5, 171, 131)); // around the news picture

    // Footer strip: the welcome line sits on its left, the address on its right.
    FillTopToBottom(p, QRectF(0, 427, 670, 23), QColor(0x2f, 0x7d, 0x38), FaceColor(FaceColors::LeafDark));
    p.setFont(FaceFont(12));
    p.setPen(QColor(0xdc, 0xf0, 0xd6));
    // A long web host is shrunk by DrawFitted to fit in the 248-unit box and stays right-aligned.
    DrawFitted(p, QRectF(412, 429, 248, 19), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "官方网站：") + webHost);
    return img;
}

QImage DrawAboutFace(const QString &webHost, qreal ratio)
{
    QImage img = FaceImage(QSize(434, 281), QImage::Format_RGB32, ratio);
    img.fill(FaceColor(FaceColors::Paper));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    PaintLandscape(p, QRectF(0, 0, 434, 118), 1);
    // A veil over the scene so the logo stands out.
    QLinearGradient veil(0, 0, 434, 0);
    veil.setColorAt(0, QColor(255, 255, 255, 40));
    veil.setColorAt(0.5, QColor(255, 255, 255, 170));
    veil.setColorAt(1, QColor(255, 255, 255, 40));
    p.fillRect(QRectF(0, 0, 434, 118), veil);
    const int icon = 52;
    const QFontMetricsF fm(FaceFont(int(icon * 0.72), true));
    // This repeats PaintLogo's width formula so the logo can be centred before it is drawn. At
    // icon 52 the font is int(37.44) = 37 pixels and the name starts 61.36 units in.
    const double width = icon * 1.18 + fm.horizontalAdvance(QStringLiteral("Quellmor")) + 2;
    const QRectF placed = PaintLogo(p, {(434 - width) / 2, 20}, icon, FaceColor(FaceColors::LeafDark));
    p.setFont(FaceFont(14));
    p.setPen(FaceColor(FaceColors::Ink));
    // The tagline is placed 6 units below the bottom of the logo as it was actually painted.
    DrawFitted(p, QRectF(0, placed.bottom() + 6, 434, 20), Qt::AlignCenter,
               QCoreApplication::translate("Faces", "电脑版 · 远眺护眼，关爱双眼"));
    p.setPen(QPen(FaceColor(FaceColors::Leaf), 2));
    p.drawLine(QPointF(0, 119), QPointF(434, 119));

    p.setPen(QPen(QColor(0xd6, 0xe6, 0xd0), 1));
    p.drawLine(QPointF(40, 214.5), QPointF(394, 214.5));
    p.setFont(FaceFont(11));
    p.setPen(FaceColor(FaceColors::InkSoft));
    p.drawText(QRectF(0, 259, 434, 18), Qt::AlignCenter, QStringLiteral("Copyright © 2013 ") + webHost);
    return img;
}

QImage DrawConfigFace(qreal ratio)
{
    QImage img = FaceImage(QSize(667, 448), QImage::Format_RGB32, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient fills the whole image, so no plain fill is needed first.
    FillTopToBottom(p, QRectF(0, 0, 667, 448), Qt::white, FaceColor(FaceColors::Paper));

    // Tip strip behind the hint icon and the tip line; flat, so the hint
    // icon's ground matches it.
    p.setPen(QPen(QColor(0xef, 0xd9, 0xa0), 1));
    p.setBrush(FaceColor(FaceColors::TipGround));
    p.drawRoundedRect(QRectF(6.5, 15.5, 600, 27), 4, 4);

    // Mat under the decorative chart picture.
    p.setPen(Qt::NoPen);
    // The mat's shadow is the same rounded rectangle, 1.5 units down and right of the white mat
    // drawn after it.
    p.setBrush(QColor(0, 0, 0, 16));
    p.drawRoundedRect(QRectF(14, 47, 229, 356), 3, 3);
    p.setPen(QPen(QColor(0xcf, 0xe0, 0xc8), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(12.5, 44.5, 229, 356), 3, 3);

    // A light sheet behind the option frames.
    p.setPen(QPen(QColor(0xdb, 0xe8, 0xd6), 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRectF(248.5, 40.5, 393, 330), 6, 6);

    p.setPen(QPen(QColor(0xd6, 0xe6, 0xd0), 1));
    p.drawLine(QPointF(248, 378.5), QPointF(642, 378.5));
    // A 20-unit logo in the bottom-left corner, with the caption placed after its returned right
    // edge.
    const QRectF logo = PaintLogo(p, {16, 414}, 20, FaceColor(FaceColors::Leaf));
    p.setFont(FaceFont(12));
    p.setPen(FaceColor(FaceColors::InkSoft));
    DrawFitted(p, QRectF(logo.right() + 6, 414, 110, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("Faces", "电脑版 · 设置"));
    return img;
}

QFont Fitting(const QString &text, int pixelSize, bool bold, double width)
{
    QFont f = FaceFont(pixelSize, bold);
    // Builds a fresh FaceFont at each smaller size and stops at 9 pixels, while DrawFitted stops
    // at 8. For example, a 14-pixel tip goes down to 9 at the most.
    while (pixelSize > 9 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f = FaceFont(--pixelSize, bold);
    return f;
}

QString ChartTipText(int tip)
{
    // Tips 0 to 2 have their own lines. Any other number, including a negative one, gets the
    // welcome line.
    switch (tip) {
    case 0:
        return QCoreApplication::translate("DataSet", "凝视图中心，由外向内慢慢看");
    case 1:
        return QCoreApplication::translate("DataSet", "放松眼部肌肉，记得多眨眨眼");
    case 2:
        return QCoreApplication::translate("DataSet", "坚持远眺，双眼更明亮");
    default:
        return QCoreApplication::translate("DataSet", "欢迎使用Quellmor，放松远眺吧");
    }
}

QImage DrawChartTip(const QString &text, qreal ratio)
{
    QImage img = FaceImage(QSize(234, 30), QImage::Format_RGB32, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    FillTopToBottom(p, QRectF(0, 0, 234, 30), QColor(0xf7, 0xfc, 0xf5), QColor(0xe2, 0xf0, 0xdc));
    p.setPen(QPen(QColor(0xb9, 0xd8, 0xae), 1));
    p.drawLine(QPointF(0, 29.5), QPointF(234, 29.5));
    // The 20-unit icon at y 5 leaves 5 units above and below in the 30-unit strip.
    PaintProgramIcon(p, QPointF(6, 5), 20);
    // The text room starts 6 units past the icon and leaves 4 units at the right edge. The font is
    // shrunk to fit its 198-unit width.
    const QRectF room(32, 0, 198, 30);
    p.setFont(Fitting(text, 14, false, room.width()));
    p.setPen(FaceColor(FaceColors::LeafDark));
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

QImage DrawPopupGround(qreal ratio)
{
    QImage img = FaceImage(QSize(257, 195), QImage::Format_RGB32, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    FillTopToBottom(p, QRectF(0, 0, 257, 195), Qt::white, QColor(0xee, 0xf6, 0xea));

    // The returned rectangle is not used, because the popup's layout below is fixed.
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
    // The ground is left empty here so the countdown and the buttons can sit on it.
    p.drawRoundedRect(QRectF(8.5, 104.5, 164, 86), 6, 6);

    // The picture, framed like a photograph.
    const QRectF photo(180, 46, 68, 142);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // A faint shadow offset down and right, then a white border 3 units wide around the photo, and
    // finally the landscape, clipped to the photo's own rectangle by PaintLandscape.
    p.drawRoundedRect(photo.adjusted(-1, -1, 3, 3), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(photo.adjusted(-3, -3, 3, 3), 4, 4);
    PaintLandscape(p, photo, 2);

    p.setPen(QPen(QColor(0x8f, 0xbf, 0x88), 1));
    p.setBrush(Qt::NoBrush);
    // The half-unit inset keeps the 1-unit border inside the 257 x 195 picture on every side.
    p.drawRect(QRectF(0.5, 0.5, 256, 194));
    return img;
}
