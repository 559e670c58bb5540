#include "trayicon.h"

#include "art/faceart.h"
#include "ui/drawnicon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The outline the ring runs along: a rounded square starting at the middle
// of its top edge, clockwise.
QPainterPath RingPath(const QRectF &r)
{
    const double rad = r.width() * 0.22;
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right() - rad, r.top());
    path.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
    path.lineTo(r.right(), r.bottom() - rad);
    path.arcTo(QRectF(r.right() - 2 * rad, r.bottom() - 2 * rad, 2 * rad, 2 * rad), 0, -90);
    path.lineTo(r.left() + rad, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * rad, 2 * rad, 2 * rad), -90, -90);
    path.lineTo(r.left(), r.top() + rad);
    path.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
    path.closeSubpath();
    return path;
}

// The part of a path from its start to the share given (0 to 1).
QPainterPath PartOf(const QPainterPath &path, double share)
{
    QPainterPath part;
    const int steps = 96;
    part.moveTo(path.pointAtPercent(0));
    for (int i = 1; i <= steps; ++i)
        part.lineTo(path.pointAtPercent(std::min(1.0, share * i / steps)));
    return part;
}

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
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const double pen = std::max(1.5, s * 0.11);
    const QRectF ring(pen / 2, pen / 2, s - pen, s - pen);

    // The icon, inside the ring's place, drawn with the device's pixels.
    const double inset = pen + std::max(0.5, s * 0.03);
    const int iconPixels = int(std::lround((s - 2 * inset) * ratio));
    QImage icon = DrawProgramIcon(iconPixels);
    if (face.greyed)
        icon = Greyed(icon);
    icon.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(inset, inset), icon);

    if (face.ring >= 0) {
        const QPainterPath path = RingPath(ring);
        const QColor track = face.darkPanel ? QColor(255, 255, 255, 70) : QColor(0, 0, 0, 55);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(track, pen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(path);
        if (face.ring > 0) {
            const double share = std::min(1.0, double(face.ring) / TrayFace::RingSteps);
            p.setPen(QPen(QColor(TrayRingColor(face.darkPanel)), pen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p.drawPath(share >= 1.0 ? path : PartOf(path, share));
        }
    }
    if (face.mark != TrayFace::Mark::None) {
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
