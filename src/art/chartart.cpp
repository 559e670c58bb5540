#include "chartart.h"

#include "faceart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr int Bands = 20;
constexpr double Narrowing = 0.86; // each band is this much thinner than the one outside it
constexpr QRgb Green = FaceColors::Leaf;
constexpr QRgb White = 0xffffffff;

// The outer rectangle of a band: from (x, y) to (width - x, height - y).
struct BandEdge
{
    int x;
    int y;
};

std::vector<BandEdge> BandEdges(QSize size)
{
    const double w = size.width();
    const double h = size.height();
    // Band thicknesses along the shorter half-axis form a geometric series
    // whose sum reaches the centre; along the longer one they are that much
    // longer, so every band's rectangle has the screen's own proportions.
    const double half = std::min(w, h) / 2.0;
    const double first = half * (1.0 - Narrowing) / (1.0 - std::pow(Narrowing, Bands));
    const double ax = w >= h ? w / h : 1.0;
    const double ay = h > w ? h / w : 1.0;
    std::vector<BandEdge> edges;
    double inset = 0.0;
    double thickness = first;
    for (int i = 0; i < Bands; ++i) {
        // Whole pixels, the same on opposite sides, so every edge is sharp.
        const BandEdge e{int(std::lround(inset * ax)), int(std::lround(inset * ay))};
        if (size.width() - 2 * e.x <= 0 || size.height() - 2 * e.y <= 0)
            break;
        edges.push_back(e);
        inset += thickness;
        thickness *= Narrowing;
    }
    return edges;
}

} // namespace

QImage DrawChart(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    DrawChartInto(img);
    return img;
}

void DrawChartInto(QImage &img)
{
    const QSize size = img.size();
    if (size.isEmpty() || img.depth() != 32)
        return;
    const int w = size.width();
    const int h = size.height();
    const std::vector<BandEdge> edges = BandEdges(size);

    // Rows between the same two band edges are alike: each kind of row is
    // built once and copied, which makes even a 4K chart a few milliseconds'
    // work.
    std::vector<QRgb> row(size_t(w), Green);
    const auto copyRows = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            std::memcpy(img.scanLine(y), row.data(), size_t(w) * sizeof(QRgb));
    };
    for (size_t k = 0; k < edges.size(); ++k) {
        const BandEdge &e = edges[k];
        std::fill(row.begin() + e.x, row.begin() + (w - e.x), (k % 2 == 0) ? Green : White);
        if (k + 1 < edges.size()) {
            const int inner = edges[k + 1].y;
            copyRows(e.y, inner);
            copyRows(h - inner, h - e.y);
        } else {
            copyRows(e.y, h - e.y);
        }
    }
}
