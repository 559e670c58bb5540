/*
 * Maps a feed item's colour name to a stored 0x00BBGGRR value, then to a QColor.
 */
#include "feedcolor.h"

quint32 FeedColorValue(const QString &name)
{
    if (name == QLatin1String("gray"))
        return 0x6D666A;
    if (name == QLatin1String("green"))
        return 0x3BAA71;
    if (name == QLatin1String("red"))
        return 0x8C54C7;
    if (name == QLatin1String("blue"))
        return 0xB5860B;
    return FeedDefaultColorValue;
}

// The low byte is red and the high byte is blue, so 0x808080 gives (128, 128, 128).
QColor ColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor FeedColor(const FeedTable &items, int row)
{
    // A row outside the table does not index the table; it gets the default colour.
    if (row < 0 || row >= FeedRows)
        return ColorFromBgr(FeedDefaultColorValue);
    return ColorFromBgr(FeedColorValue(items[row].color));
}
