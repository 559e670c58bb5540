#include "trayicon.h"

#include "art/faceart.h"
#include "ui/drawnicon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The ring along a rounded square (corner radius 0.22 of its side),
// stroked with a flat end, from the middle of its top edge clockwise for the
// share given (0 to 1), painted over the image's pixels (premultiplied
// ARGB32) by hand: each pixel's coverage from 4 x 4 samples. Drawn here
// rather than by QPainter's stroker, so that a program waiting in the tray
// neither starts the painter's worker threads nor loads its curve maths for
// a ring on a 22-pixel icon. rect: the outline, in the image's pixels.
class RingPainter
{
public:
    RingPainter(const QRectF &rect, double pen)
        : m_cx(rect.center().x())
        , m_cy(rect.center().y())
        , m_half(rect.width() / 2)
        , m_rad(rect.width() * 0.22)
        , m_straight(m_half - m_rad)
        , m_quarter(m_rad * 1.5707963267948966)
        , m_length(8 * m_straight + 4 * m_quarter)
        , m_pen(pen)
    {}

    // color: unpremultiplied; share >= 1 is the whole closed ring.
    void paint(QImage &img, QColor color, double share) const
    {
        const double alpha = color.alphaF();
        const double red = color.redF() * alpha;
        const double green = color.greenF() * alpha;
        const double blue = color.blueF() * alpha;
        const double end = share >= 1.0 ? m_length + 1 : share * m_length;
        constexpr int Samples = 4;
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                int hits = 0;
                for (int sy = 0; sy < Samples; ++sy) {
                    for (int sx = 0; sx < Samples; ++sx) {
                        const double px = x + (sx + 0.5) / Samples - m_cx;
                        const double py = y + (sy + 0.5) / Samples - m_cy;
                        double along = 0;
                        if (std::abs(distance(px, py, &along)) <= m_pen / 2 && along <= end)
                            ++hits;
                    }
                }
                if (!hits)
                    continue;
                // Source over, premultiplied.
                const double cover = double(hits) / (Samples * Samples);
                const double a = alpha * cover;
                const QRgb d = line[x];
                const auto mix = [a](double source, int dest) {
                    return std::clamp(int(source * 255 + dest * (1 - a) + 0.5), 0, 255);
                };
                line[x] = qRgba(mix(red * cover, qRed(d)), mix(green * cover, qGreen(d)),
                                mix(blue * cover, qBlue(d)), mix(a, qAlpha(d)));
            }
        }
    }

private:
    // atan(z) for z in [0, 1], within 1e-5.
    static double Atan01(double z)
    {
        const double z2 = z * z;
        return z * (0.9998660 + z2 * (-0.3302995 + z2 * (0.1801410 + z2 * (-0.0851330 + z2 * 0.0208351))));
    }
    // The angle of (across, toward) from the direction "toward", both >= 0:
    // 0 to a quarter turn.
    static double Quarter(double toward, double across)
    {
        if (toward <= 0 && across <= 0)
            return 0;
        return across <= toward ? Atan01(across / toward) : 1.5707963267948966 - Atan01(toward / across);
    }

    // The signed distance of (x, y) (from the centre, y down) to the
    // outline, and in along how far the outline's nearest point lies from
    // the top edge's middle, clockwise.
    double distance(double x, double y, double *along) const
    {
        const double h = m_straight;
        const double qx = std::abs(x) - h;
        const double qy = std::abs(y) - h;
        if (qx > 0 && qy > 0) {
            // A corner: the angle from its centre, turning clockwise.
            const double r = std::sqrt(qx * qx + qy * qy);
            if (x >= 0 && y < 0) // top right: from up to right
                *along = h + m_rad * Quarter(qy, qx);
            else if (x >= 0) // bottom right: from right to down
                *along = 3 * h + m_quarter + m_rad * Quarter(qx, qy);
            else if (y >= 0) // bottom left: from down to left
                *along = 5 * h + 2 * m_quarter + m_rad * Quarter(qy, qx);
            else // top left: from left to up
                *along = 7 * h + 3 * m_quarter + m_rad * Quarter(qx, qy);
            return r - m_rad;
        }
        if (qy >= qx) {
            // The top or the bottom edge.
            if (y < 0)
                *along = x >= 0 ? x : 7 * h + 4 * m_quarter + (x + h);
            else
                *along = 3 * h + 2 * m_quarter + (h - x);
            return std::abs(y) - m_half;
        }
        // The right or the left edge.
        *along = x >= 0 ? h + m_quarter + (y + h) : 5 * h + 3 * m_quarter + (h - y);
        return std::abs(x) - m_half;
    }

    double m_cx;
    double m_cy;
    double m_half;
    double m_rad;
    double m_straight;
    double m_quarter;
    double m_length;
    double m_pen;
};

QImage Greyed(const QImage &icon)
{
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = line[x];
            const int g = qGray(c);
            line[x] = qRgba(g, g, g, qAlpha(c) * 6 / 10);
        }
    }
    return grey;
}

void PaintMark(QPainter &p, TrayFace::Mark mark, const QRectF &badge, bool darkPanel)
{
    p.setPen(QPen(darkPanel ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white), std::max(1.0, badge.width() * 0.1)));
    p.setBrush(QColor(TrayMarkColor()));
    p.drawEllipse(badge);
    const QRectF glyph = badge.adjusted(badge.width() * 0.27, badge.height() * 0.27, -badge.width() * 0.27,
                                        -badge.height() * 0.27);
    const double line = std::max(1.0, badge.width() * 0.13);
    p.setPen(QPen(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (mark) {
    case TrayFace::Mark::FullScreen: // a screen filled: a square
        p.drawRect(glyph);
        break;
    case TrayFace::Mark::DoNotDisturb: // the no-entry bar
        p.drawLine(QPointF(glyph.left(), glyph.center().y()), QPointF(glyph.right(), glyph.center().y()));
        break;
    case TrayFace::Mark::Call: { // a microphone: a capsule on a stand
        const QRectF capsule(glyph.center().x() - glyph.width() * 0.2, glyph.top(), glyph.width() * 0.4,
                             glyph.height() * 0.62);
        p.setBrush(Qt::white);
        p.drawRoundedRect(capsule, capsule.width() / 2, capsule.width() / 2);
        p.drawLine(QPointF(glyph.center().x(), capsule.bottom()), QPointF(glyph.center().x(), glyph.bottom()));
        break;
    }
    case TrayFace::Mark::None:
        break;
    }
}

} // namespace

QRgb TrayRingColor(bool darkPanel)
{
    return darkPanel ? FaceColors::LedLit : FaceColors::LeafDark;
}

QRgb TrayMarkColor()
{
    return 0xffd9730d; // an amber that reads on light and dark panels alike
}

QImage DrawTrayFace(const TrayFace &face, int size, qreal ratio)
{
    QImage img = FaceImage(QSize(size, size), QImage::Format_ARGB32_Premultiplied, ratio);
    img.fill(Qt::transparent);
    if (size <= 0)
        return img;
    const double s = size;
    const double pen = std::max(1.5, s * 0.11);

    // The icon, inside the ring's place, drawn with the device's pixels.
    const double inset = pen + std::max(0.5, s * 0.03);
    const int iconPixels = int(std::lround((s - 2 * inset) * ratio));
    QImage icon = DrawProgramIcon(iconPixels);
    if (face.greyed)
        icon = Greyed(icon);
    icon.setDevicePixelRatio(ratio);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QPointF(inset, inset), icon);
    }

    if (face.ring >= 0) {
        // In the image's own pixels.
        const double device = img.devicePixelRatio();
        const RingPainter ring(QRectF(pen / 2 * device, pen / 2 * device, (s - pen) * device, (s - pen) * device),
                               pen * device);
        ring.paint(img, face.darkPanel ? QColor(255, 255, 255, 70) : QColor(0, 0, 0, 55), 1.0);
        if (face.ring > 0)
            ring.paint(img, QColor(TrayRingColor(face.darkPanel)),
                       std::min(1.0, double(face.ring) / TrayFace::RingSteps));
    }
    if (face.mark != TrayFace::Mark::None) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = s * 0.56;
        PaintMark(p, face.mark, QRectF(s - side - 0.5, s - side - 0.5, side, side), face.darkPanel);
    }
    return img;
}

QIcon TrayIconFor(const TrayFace &face)
{
    return DrawnIcon([face](int side, qreal ratio) { return DrawTrayFace(face, side, ratio); },
                     {16, 22, 24, 32, 48, 64});
}
