#pragma once

#include "state/feeditem.h"

#include <QColor>
#include <QString>

// Colours as the feed panel stores them, 0x00BBGGRR.
constexpr quint32 FeedDefaultColorValue = 0x808080; // unknown names and the picture caption
constexpr quint32 FeedHoverColorValue = 0x8C54C7;   // the hover highlight, same as "red"

// "gray", "green", "red", "blue" (exact letter case) to their values; any
// other name gives FeedDefaultColorValue.
quint32 FeedColorValue(const QString &name);
QColor ColorFromBgr(quint32 bgr);
// The colour of a headline: its item's colour name; a row outside the table
// has the default colour.
QColor FeedColor(const FeedTable &items, int row);
