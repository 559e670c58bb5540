#pragma once

#include <QLatin1String>
#include <QString>

#include <array>

// One item of the loaded feed, the texts as the feed file holds them.
struct FeedItem
{
    QString title;
    QString url;
    QString color; // a colour name: "gray", "green", "red", "blue"
    QString bold;  // the bold flag as written, "True" or "False" or a number

    friend bool operator==(const FeedItem &, const FeedItem &) = default;
};

// The feed has fifteen items: thirteen headlines, then the news picture's
// caption and link, then the advert's.
constexpr int FeedRows = 15;
constexpr int FeedHeadlineRows = 13; // rows 0 to 12
constexpr int NewsPictureRow = 13;
constexpr int AdvertRow = 14;
using FeedTable = std::array<FeedItem, FeedRows>;

// The default feed that ships with the program marks itself by its advert's
// title; while it is shown, its own pictures are used and each reminder
// tries the local feed again.
inline bool IsDefaultFeed(const FeedTable &items)
{
    return items[AdvertRow].title == QLatin1String("defaultxml");
}
