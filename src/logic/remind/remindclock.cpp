#include "remindclock.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"

#include <QCoreApplication>

#include <limits>

QString RemindTipText(const QString &nextRemindTime)
{
    const QString product = QCoreApplication::translate("ReminderTip", "Quellmor电脑版");
    const auto next = DateText::ParseDateTime(nextRemindTime);
    if (!next)
        return product;
    return product + QCoreApplication::translate("ReminderTip", " - 下次提醒：") + DateText::FormatHm(*next);
}

qint64 RemindIntervalSeconds(qint32 remindHours)
{
    return qint64(remindHours < 1 ? 1 : remindHours) * 3600;
}

void ArmReminderAtStart(AppState &state, const Clock &clock, bool startedBySystem)
{
    const qint64 interval = RemindIntervalSeconds(state.RemindHours);
    const QDateTime now = clock.now();
    if (startedBySystem) {
        // At most 596523 hours reach here from the settings; the 64-bit sum
        // keeps a larger hand-made value from wrapping all the same.
        const qint64 elapsed = interval - 3600;
        state.RemindElapsed = qint32(qMin<qint64>(elapsed, std::numeric_limits<qint32>::max()));
        state.NextRemindTime = DateText::DateTimeText(now.addSecs(3600));
    } else {
        state.RemindElapsed = 0;
        state.NextRemindTime = DateText::DateTimeText(now.addSecs(interval));
    }
}

RemindClock::RemindClock(AppState &state, const Clock &clock, ReminderTarget &target)
    : m_state(state)
    , m_clock(clock)
    , m_target(target)
{}

void RemindClock::tick()
{
    tick(RemindSituation{});
}

RemindRules RemindRulesOf(const AppState &state)
{
    return {qint64(state.BreakMinutes) * 60, state.WaitFullScreen, state.WaitDoNotDisturb};
}

qint64 RemindClock::secondsToDue() const
{
    return RemindIntervalSeconds(m_state.RemindHours) - m_state.RemindElapsed;
}

void RemindClock::startAgain()
{
    const qint64 interval = RemindIntervalSeconds(m_state.RemindHours);
    m_state.RemindElapsed = 0;
    m_state.NextRemindTime = DateText::DateTimeText(m_clock.now().addSecs(interval));
}

void RemindClock::snooze()
{
    const qint64 interval = RemindIntervalSeconds(m_state.RemindHours);
    const qint64 left = qMin(SnoozeSeconds, interval);
    m_state.RemindElapsed = qint32(qMin<qint64>(interval - left, std::numeric_limits<qint32>::max()));
    m_state.NextRemindTime = DateText::DateTimeText(m_clock.now().addSecs(left));
}

QString RemindClock::tipFor(const RemindDecision &decision, const QDateTime &now)
{
    if (PauseHolds(m_state.PausedUntil, now) || decision.action == RemindAction::Wait)
        return RemindTip(m_state.NextRemindTime, decision, m_state.PausedUntil, now);
    if (m_tipText.isNull() || m_tipNext != m_state.NextRemindTime) {
        m_tipNext = m_state.NextRemindTime;
        m_tipText = RemindTipText(m_tipNext);
    }
    return m_tipText;
}

RemindDecision CountAndDecide(qint32 &elapsed, qint64 interval, RemindSituation seen, const AppState &state)
{
    if (elapsed < std::numeric_limits<qint32>::max())
        ++elapsed;
    seen.due = elapsed > interval;
    seen.pausedUntil = state.PausedUntil;
    seen.settingsOpen = state.ConfigOpen;
    return DecideReminder(seen, RemindRulesOf(state));
}

RemindDecision RemindClock::tick(RemindSituation seen)
{
    // The caller's moment of this tick, when it has one.
    if (!seen.now.isValid())
        seen.now = m_clock.now();
    const RemindDecision decision =
        CountAndDecide(m_state.RemindElapsed, RemindIntervalSeconds(m_state.RemindHours), seen, m_state);

    // Before the reset below: the tip names the new time one tick late.
    m_target.setTrayTip(tipFor(decision, seen.now));

    switch (decision.action) {
    case RemindAction::Count:
    case RemindAction::Wait:
        return decision;
    case RemindAction::StartAgain:
        startAgain();
        return decision;
    case RemindAction::Show:
        break;
    }

    if (m_target.mainWindowShown())
        m_target.bringMainWindowForward();
    else
        m_target.showReminderPopup();

    startAgain();

    if (IsDefaultFeed(m_state.FeedItems))
        m_target.reloadLocalFeed();
    return decision;
}
