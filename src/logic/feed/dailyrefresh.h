#pragma once

#include <QtGlobal>

// The feed's daily refresh: when the program asks the server for the day's
// feed. It asks during a chart run, when the user has looked away from the
// screen for a while, so the download and the panel's new pictures disturb
// nothing: 280 seconds before a countdown run ends, or 20 seconds into a
// manual one (AppState::ChartSeconds -20). A countdown of 280 seconds or
// less has no such moment. The loader then downloads only when it has not
// today (FeedLoader::LoadFeed).
bool DailyFeedRefreshDue(qint32 chartSeconds);
