/*
 * Returns true only at the two chart-second values given for the feed refresh.
 */
#include "dailyrefresh.h"

bool DailyFeedRefreshDue(qint32 chartSeconds)
{
    return chartSeconds == 280 || chartSeconds == -20;
}
