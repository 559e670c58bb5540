#pragma once

#include "state/feeditem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One feed as read from its file: the publication date, the fifteen items
// (title, link, colour name, bold flag) and the addresses of the news and
// advert pictures.
struct FeedDocument
{
    QString newdata; // the root's newdata attribute, as written in the file
    QDateTime date;  // the same, parsed
    FeedTable items{};
    QString newsImageUrl; // imgurl of item 13
    QString adImageUrl;   // imgurl of item 14
};

// The default feed nests three levels (root, news, title); a feed nested
// deeper than this is refused, whatever the depth, without reading on.
inline constexpr int MaxFeedDepth = 16;

// Reads a feed file's bytes. A feed that is not well-formed XML, or that is
// well-formed but not a complete feed (not exactly fifteen news items, an
// item without title, url, colour or bold, items 13 and 14 without imgurl,
// no newdata date), gives nothing: the caller then falls back to another
// file rather than show half a panel. Feeds declared as GB2312, GBK or
// GB18030 are decoded as GB18030, which covers all three.
std::optional<FeedDocument> ParseFeed(const QByteArray &bytes);

// ".jpg" when the address contains ".jpg", else ".gif" when it contains
// ".gif", else empty; letter case counts.
QString ImageExtension(const QString &address);
