#include "chartart.h"

#include "faceart.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int Bands = 20;
constexpr double Narrowing = 0.86; // each band is this much thinner than the one outside it
const QColor Green = FaceColor(FaceColors::Leaf);
const QColor White(0xff, 0xff, 0xff);
} // namespace

QImage DrawChart(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return img;
    QPainter p(&img);
    const double w = size.width();
    const double h = size.height();
    // Band thicknesses along the shorter half-axis form a geometric series
    // whose sum reaches the centre.
    const double half = std::min(w, h) / 2.0;
    const double first = half * (1.0 - Narrowing) / (1.0 - std::pow(Narrowing, Bands));
    const double ax = w >= h ? w / h : 1.0;
    const double ay = h > w ? h / w : 1.0;
    double inset = 0.0;
    double thickness = first;
    for (int i = 0; i < Bands; ++i) {
        const double x = inset * ax;
        const double y = inset * ay;
        const QRectF r(x, y, w - 2 * x, h - 2 * y);
        if (r.width() <= 0 || r.height() <= 0)
            break;
        p.fillRect(r, (i % 2 == 0) ? Green : White);
        inset += thickness;
        thickness *= Narrowing;
    }
    return img;
}
