#pragma once

#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

// What text drawn into a picture gives the eye: the contrast of its ink
// against the ground, and its height. The ground is the most frequent colour
// of the region, the ink the colour that stands furthest from it; the text's
// height is the span of rows that hold a pixel clearly apart from the ground.
struct DrawnText
{
    QColor ground;
    QColor ink;
    double contrast = 1; // 1 to 21, as the web's accessibility guidelines reckon it
    int height = 0;      // in pixels of the picture
};

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double RelativeLuminance(const QColor &c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline DrawnText MeasureDrawnText(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    DrawnText text;
    if (counts.isEmpty())
        return text;
    QRgb ground = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    text.ground = QColor(ground);
    text.ink = text.ground;
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            const double ratio = ContrastRatio(c, text.ground);
            if (ratio > text.contrast) {
                text.contrast = ratio;
                text.ink = c;
            }
            if (ratio >= 2) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    text.height = top < 0 ? 0 : bottom - top + 1;
    return text;
}
