/*
 * Backs DrawnIcon with a QIconEngine that calls the given draw function the first time a square
 * side and pixel ratio are asked for, and caches the pixmap under both. Qt's paint, pixmap and
 * scaledPixmap requests all end in scaledPixmap. actualSize and availableSizes only report squares
 * and never draw.
 */
#include "drawnicon.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

class DrawnIconEngine final : public QIconEngine
{
public:
    DrawnIconEngine(std::function<QImage(int, qreal)> draw, QList<int> sizes)
        : m_draw(std::move(draw))
        , m_sizes(std::move(sizes))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Draws for the pixel ratio of the device being painted on, or 1 when the painter has no
        // device.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap pixmap = scaledPixmap(rect.size(), mode, state, ratio);
        if (pixmap.isNull())
            return;
        // Square, in the middle of a rectangle that is not.
        const QSize shown = pixmap.deviceIndependentSize().toSize();
        // Centres the square in the rectangle by its device-independent size. Example: a 40×32
        // rect gives a side of 32 and an offset of (4, 0).
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            pixmap);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        // The smaller side of a non-square request is drawn. An empty size, or a ratio not above
        // zero, draws nothing.
        const int side = std::min(size.width(), size.height());
        if (side <= 0 || !(scale > 0))
            return {};
        // The side goes in the high 32 bits and the ratio, in thousandths, in the low ones.
        // Example: side 32 at ratio 1.5 gives the key (32 << 32) | 1500.
        const qint64 key = qint64(side) << 32 | qint64(std::lround(scale * 1000));
        auto it = m_drawn.constFind(key);
        if (it == m_drawn.constEnd())
            it = m_drawn.insert(key, QPixmap::fromImage(m_draw(side, scale)));
        return *it;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(0, std::min(size.width(), size.height()));
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : std::as_const(m_sizes))
            sizes << QSize(side, side);
        return sizes;
    }

    // A clone gets the same draw function and sizes but an empty cache, so it draws its own
    // pixmaps.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw, m_sizes); }
    QString key() const override { return QStringLiteral("quellmor-drawn"); }

private:
    std::function<QImage(int, qreal)> m_draw;
    QList<int> m_sizes;
    QHash<qint64, QPixmap> m_drawn;
};

} // namespace

QIcon DrawnIcon(std::function<QImage(int side, qreal ratio)> draw, QList<int> sizes)
{
    return QIcon(new DrawnIconEngine(std::move(draw), std::move(sizes)));
}
