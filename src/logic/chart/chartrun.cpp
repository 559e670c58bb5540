#include "chartrun.h"

#include "logic/feed/dailyrefresh.h"
#include "platform/datetext.h"
#include "state/language.h"
#include "state/settings.h"

#include <algorithm>
#include <limits>

qint32 CountdownSeconds(qint32 delayMinutes)
{
    const qint64 minutes = std::clamp(delayMinutes, Settings::Delay.low, Settings::Delay.high);
    return qint32(minutes * 60);
}

QString TipStartPicturePath(const QString &programFolder)
{
    return TextPicture(programFolder, QStringLiteral("imgtipstart.gif"));
}

QString TipPicturePath(const QString &programFolder, int tip)
{
    return TextPicture(programFolder, QStringLiteral("imgtip%1.gif").arg(tip));
}

ChartRun::ChartRun(AppState &state)
    : m_state(state)
{}

ChartTick ChartRun::tick(const QDateTime &now)
{
    ChartTick out;
    qint32 &seconds = m_state.ChartSeconds;

    // The run time is the value before this second is taken off, kept within
    // the 16-bit range the display was made for.
    out.runTime = DateText::FormatHms(std::clamp<qint32>(seconds, -32768, 32767));
    if (seconds > std::numeric_limits<qint32>::min())
        --seconds;
    const qint32 c = seconds;

    // The colon shows on odd and hides on even counts, so it blinks once a second.
    out.clock = (c % 2 == 0) ? DateText::FormatHmBlank(now) : DateText::FormatHm(now);

    if (c > 200 && c < 290)
        out.tip = 0;
    else if (c > 100 && c < 200)
        out.tip = 1;
    else if (c < 100)
        out.tip = 2;

    ++m_tipCounter;
    out.barVisible = m_tipCounter <= BarShownTicks;
    if (m_tipCounter >= BarCycleTicks)
        m_tipCounter = 0;

    ++m_idleCounter;
    if (m_idleCounter >= PointerIdleTicks) {
        out.hidePointer = true;
        m_idleCounter = 0;
    }

    out.refreshFeed = DailyFeedRefreshDue(c);
    out.end = atEnd();
    return out;
}

void ChartRun::mouseMoved()
{
    m_tipCounter = 0;
    m_idleCounter = 0;
}

bool ChartRun::atEnd() const
{
    return m_state.ChartSeconds == 0 || m_state.ChartSeconds <= ManualLimit;
}
