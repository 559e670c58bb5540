#include "activitywatch.h"

#include "platform/useractivity.h"

#include <algorithm>
#include <utility>

ActivityWatch::ActivityWatch(UserActivity *activity)
    : m_activity(activity)
{}

void ActivityWatch::start()
{
    if (m_activity && !m_lockAsked) {
        m_lockAsked = true;
        m_lockTold = m_activity->lock.watchChanges([this] { m_lockNews = true; });
    }
}

void ActivityWatch::readIdle(const QDateTime &now, qint64 breakSeconds, bool idleNeeded)
{
    m_idleRead = true;
    std::optional<bool> locked = m_activity->lock.sessionLocked();
    if (m_lockDisbelieved)
        locked = std::nullopt;
    // While the desktop's alarm watches for the break length, the idle time
    // is below it: only the lock is asked, unless it is on or the idle time
    // itself is needed.
    const bool alarmTells = !idleNeeded && m_idleWatchedFor == breakSeconds && m_idle && *m_idle < breakSeconds &&
                            locked != true && !m_lockedSince.isValid();
    if (!alarmTells)
        m_idle = m_activity->idle.idleSeconds();
    if (locked == true) {
        if (!m_lockedSince.isValid())
            m_lockedSince = now;
        if (!alarmTells && lockContradicted(now))
            locked = std::nullopt;
    }
    if (locked != true) {
        m_lockedSince = QDateTime();
        m_inputWhileLocked = QDateTime();
    }
    if (alarmTells) {
        // Only the lock was asked: not again while its changes are told.
        m_nextIdleRead = m_lockTold ? QDateTime() : now.addSecs(LongestIdleGap);
        return;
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

    // Below the break length, a desktop that tells when the idle time
    // reaches it is asked to; the idle time is then not read until it does
    // (or a rest falls due).
    if (m_idleWatchedFor != 0 && m_idleWatchedFor != breakSeconds) {
        m_activity->idle.watchIdle(0, {});
        m_idleWatchedFor = 0;
    }
    const bool belowBreak = m_idle && *m_idle < breakSeconds && !m_lockedSince.isValid();
    if (belowBreak && m_idleWatchedFor == 0) {
        const bool watched = m_activity->idle.watchIdle(breakSeconds, [this, breakSeconds] {
            m_idleWatchedFor = 0;
            m_idleReached = true;
            m_idleReachedFor = breakSeconds;
        });
        m_idleWatchedFor = watched ? breakSeconds : 0;
    }

    qint64 next = LongestIdleGap;
    if ((m_idle && *m_idle >= breakSeconds) || m_lockedSince.isValid()) {
        next = m_returnWatched ? LongestIdleGap : 1;
    } else if (m_idle && m_idleWatchedFor != breakSeconds) {
        // It cannot reach the break length sooner; looked at a minute apart
        // for the lock where that is not told.
        next = std::max<qint64>(breakSeconds - *m_idle, 1);
        if (!m_lockTold)
            next = std::min(next, LongestIdleGap);
    } else if (m_idle && m_lockTold) {
        // Below the break length, which the alarm tells.
        m_nextIdleRead = QDateTime();
        return;
    }
    m_nextIdleRead = now.addSecs(next);
}

bool ActivityWatch::lockContradicted(const QDateTime &now)
{
    if (!m_idle)
        return false;
    // The last input, as the idle time tells it: one after the lock was
    // first seen (beyond a read's rounding) is input on a locked screen.
    const QDateTime lastInput = now.addSecs(-*m_idle);
    if (m_lockedSince.secsTo(lastInput) <= LockInputSlack)
        return false;
    if (!m_inputWhileLocked.isValid()) {
        m_inputWhileLocked = lastInput;
        return false;
    }
    if (m_inputWhileLocked.secsTo(lastInput) < LockOutlivedInput)
        return false;
    // Input again a minute after the first, and the desktop still says
    // "locked": whatever says so (a program that took the screen saver's
    // name, a stuck screen saver) is not believed again while this program
    // runs, or no reminder would ever come.
    m_lockDisbelieved = true;
    qWarning("quellmor: the session is said to be locked while the keyboard and pointer are in use; "
             "the lock is not believed until the program starts again");
    return true;
}

void ActivityWatch::observe(const QDateTime &now, qint64 secondsToDue, const RemindRules &rules,
                            RemindSituation &situation, qint64 asleepSeconds)
{
    const qint64 slept = std::max<qint64>(0, asleepSeconds);
    situation.absentSeconds = slept;
    m_inCallNow = false;
    m_callsUnsettled = false;
    if (!m_activity)
        return;

    const bool breaks = rules.breakSeconds > 0;
    const bool due = secondsToDue <= 0;
    bool returned = false;
    start();
    const bool lockNews = std::exchange(m_lockNews, false);
    if (breaks) {
        // Back from a rest (as the desktop told the moment it came): the rest
        // lasted until now, and the idle time is read a second later.
        const bool wasResting = (m_idle && *m_idle >= rules.breakSeconds) || m_lockedSince.isValid();
        returned = std::exchange(m_returned, false);
        // The idle alarm rang, or was set for another break length: the
        // idle time is read now.
        const bool alarmRang = std::exchange(m_idleReached, false);
        const bool breakReached = alarmRang && std::exchange(m_idleReachedFor, 0) == rules.breakSeconds;
        const bool alarmNews = alarmRang || (m_idleWatchedFor != 0 && m_idleWatchedFor != rules.breakSeconds);
        if (returned && wasResting && slept == 0) {
            m_nextIdleRead = now.addSecs(1);
        } else {
            // Back before the break length, while the alarm still watches
            // for it: the idle time starts again from nothing.
            if (returned && m_idleWatchedFor == rules.breakSeconds)
                m_idle = 0;
            if (!m_idleRead || (m_nextIdleRead.isValid() && now >= m_nextIdleRead) || (due && !m_returnWatched) ||
                slept > 0 || alarmNews || lockNews)
                readIdle(now, rules.breakSeconds, !m_idleRead || due || slept > 0 || alarmNews);
        }
        situation.idleSeconds = m_idle;
        if (m_lockedSince.isValid())
            situation.absentSeconds = std::max(slept, m_lockedSince.secsTo(now));
        // The desktop said the idle time reached the break length, and the
        // user was back before the program could read it (a busy machine):
        // a rest all the same.
        if (breakReached && m_idle && *m_idle < rules.breakSeconds)
            situation.absentSeconds = std::max(situation.absentSeconds, rules.breakSeconds);
    } else {
        m_idle.reset();
        m_lockedSince = QDateTime();
        if (std::exchange(m_idleWatchedFor, 0) != 0)
            m_activity->idle.watchIdle(0, {});
        m_idleReached = false;
    }

    // Whether the user is in a call, asked once the idle time is known: it
    // decides whether an idle time past the break length is a rest.
    const bool pastBreakNow = breaks && m_idle && *m_idle >= rules.breakSeconds;
    const bool callSeenLately =
        m_lastCall.isValid() && m_lastCall <= now && m_lastCall.secsTo(now) < CallEndWaitSeconds;
    if (rules.waitInCall && m_activity->calls && (secondsToDue <= CallReadLead || pastBreakNow || callSeenLately)) {
        if (!m_callsAskedSince.isValid())
            m_callsAskedSince = now;
        if (const CallState *calls = m_activity->calls()) {
            const std::optional<CallReasons> call = calls->current();
            if (call && call->inCall()) {
                m_lastCall = now;
                m_inCallNow = true;
            }
            const qint64 asking = m_callsAskedSince.secsTo(now);
            m_callsUnsettled = !call && asking >= 0 && asking < CallAnswerGrace;
        }
    }
    situation.inCall = m_lastCall.isValid() && m_lastCall <= now && m_lastCall.secsTo(now) < CallEndWaitSeconds;
    // A user back before the answer came had the rest, as where calls
    // cannot be told.
    if (m_callsUnsettled && pastBreakNow && !returned)
        situation.idleSeconds = rules.breakSeconds - 1;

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
    if (m_callsUnsettled)
        sooner(now.addSecs(1));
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
