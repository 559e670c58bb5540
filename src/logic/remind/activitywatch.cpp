#include "activitywatch.h"

#include "platform/useractivity.h"

#include <algorithm>
#include <utility>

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

    // Away: a desktop that tells of the user's return is asked to; the idle
    // time is then read at most a minute apart, not every second.
    const bool away = (m_idle && *m_idle >= AwayWaitSeconds) || m_lockedSince.isValid();
    if (!away)
        m_returnWatched = false;
    else if (!m_returnWatched)
        m_returnWatched = m_activity->idle.watchReturn([this] {
            m_returnWatched = false;
            m_returned = true;
        });

    qint64 next = LongestIdleGap;
    if ((m_idle && *m_idle >= breakSeconds) || m_lockedSince.isValid())
        next = m_returnWatched ? LongestIdleGap : 1;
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
        // Back from a rest (as the desktop told the moment it came): the rest
        // lasted until now, and the idle time is read a second later.
        const bool wasResting = (m_idle && *m_idle >= rules.breakSeconds) || m_lockedSince.isValid();
        if (std::exchange(m_returned, false) && wasResting && slept == 0)
            m_nextIdleRead = now.addSecs(1);
        else if (!m_nextIdleRead.isValid() || now >= m_nextIdleRead || (due && !m_returnWatched) || slept > 0)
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
    const qint64 pastBreakEvery = m_returnWatched ? LongestIdleGap : PastBreakReadEvery;
    m_nextPastBreakRead =
        pastBreak ? (readPastBreak ? now.addSecs(pastBreakEvery) : m_nextPastBreakRead) : QDateTime();

    // The windows matter to a user at the screen: one away whose return the
    // desktop will tell has them read on return.
    const bool dueSoon = secondsToDue <= WindowReadLead;
    if (dueSoon && !m_returnWatched && (!m_nextWindowRead.isValid() || now >= m_nextWindowRead)) {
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
        if (due && !m_returnWatched)
            sooner(now.addSecs(1));
    }
    if (!m_returnWatched)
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
