#include "activitywatch.h"

#include "platform/useractivity.h"

#include <algorithm>

ActivityWatch::ActivityWatch(UserActivity *activity)
    : m_activity(activity)
{}

void ActivityWatch::readIdle(const QDateTime &now, qint64 breakSeconds)
{
    m_idle = m_activity->idle.idleSeconds();
    const std::optional<bool> locked = m_activity->lock.sessionLocked();
    if (locked == true) {
        if (!m_lockedSince.isValid())
            m_lockedSince = now;
    } else {
        m_lockedSince = QDateTime();
    }

    qint64 next = LongestIdleGap;
    if ((m_idle && *m_idle >= breakSeconds) || m_lockedSince.isValid())
        next = 1;
    else if (m_idle)
        next = std::clamp<qint64>(breakSeconds - *m_idle, 1, LongestIdleGap);
    m_nextIdleRead = now.addSecs(next);
}

void ActivityWatch::observe(const QDateTime &now, qint64 secondsToDue, const RemindRules &rules,
                            RemindSituation &situation, qint64 asleepSeconds)
{
    const qint64 slept = std::max<qint64>(0, asleepSeconds);
    situation.absentSeconds = slept;
    m_inCallNow = false;
    if (!m_activity)
        return;

    if (rules.waitInCall && m_activity->calls) {
        if (const CallState *calls = m_activity->calls()) {
            const std::optional<CallReasons> call = calls->current();
            if (call && call->inCall()) {
                m_lastCall = now;
                m_inCallNow = true;
            }
        }
    }
    situation.inCall = m_lastCall.isValid() && m_lastCall <= now && m_lastCall.secsTo(now) < CallEndWaitSeconds;

    const bool breaks = rules.breakSeconds > 0;
    const bool due = secondsToDue <= 0;
    if (breaks) {
        if (!m_nextIdleRead.isValid() || now >= m_nextIdleRead || due || slept > 0)
            readIdle(now, rules.breakSeconds);
        situation.idleSeconds = m_idle;
        if (m_lockedSince.isValid())
            situation.absentSeconds = std::max(slept, m_lockedSince.secsTo(now));
    } else {
        m_idle.reset();
        m_lockedSince = QDateTime();
    }

    // The full-screen answer decides whether a long idle time is a rest: ask
    // it as the idle time reaches the break length, before that counts, and
    // now and then while it stays there (the film ends, the user stays away).
    const bool pastBreak = breaks && m_idle && *m_idle >= rules.breakSeconds;
    const bool readPastBreak = pastBreak && (!m_nextPastBreakRead.isValid() || now >= m_nextPastBreakRead);
    m_nextPastBreakRead =
        pastBreak ? (readPastBreak ? now.addSecs(PastBreakReadEvery) : m_nextPastBreakRead) : QDateTime();

    const bool dueSoon = secondsToDue <= WindowReadLead;
    if (dueSoon && (!m_nextWindowRead.isValid() || now >= m_nextWindowRead)) {
        m_fullScreen = m_activity->fullScreen.focusedWindowFullScreen();
        m_doNotDisturb = m_activity->doNotDisturb.doNotDisturb();
        m_nextWindowRead = now.addSecs(WindowReadEvery);
    } else if (readPastBreak) {
        m_fullScreen = m_activity->fullScreen.focusedWindowFullScreen();
    }
    if (!dueSoon)
        m_nextWindowRead = QDateTime();
    situation.fullScreen = m_fullScreen;
    situation.doNotDisturb = m_doNotDisturb;
}

QDateTime ActivityWatch::nextRead(const QDateTime &now, bool due, const RemindRules &rules) const
{
    QDateTime next;
    const auto sooner = [&next](const QDateTime &t) {
        if (t.isValid() && (!next.isValid() || t < next))
            next = t;
    };
    if (!m_activity)
        return next;
    if (rules.breakSeconds > 0) {
        sooner(m_nextIdleRead);
        if (due)
            sooner(now.addSecs(1));
    }
    sooner(m_nextWindowRead);
    sooner(m_nextPastBreakRead);
    if (rules.waitInCall && m_lastCall.isValid()) {
        // A due rest that waits for the call: asked every second; the call's
        // end counts a minute after its last sign.
        if (due && m_inCallNow)
            sooner(now.addSecs(1));
        const QDateTime over = m_lastCall.addSecs(CallEndWaitSeconds);
        if (over > now)
            sooner(over);
    }
    if (next.isValid() && next < now)
        next = now;
    return next;
}
