#pragma once

#include "logic/remind/reminddecision.h"

#include <QDateTime>


#include <optional>

struct UserActivity;

// Asks the desktop about the user at the program's wakes, each question only
// as often as the reminder's rules need its answer, so that a program waiting
// in the tray costs next to nothing; nextRead() names the moment the next
// question is due, for the program to wake then:
// - the idle time (with the lock state) with natural breaks on: when it could
//   first reach the break length after the last answer, at most a minute
//   apart unless the desktop tells of the lock coming and going
//   (SessionLockMonitor::watchChanges: it is then read as that is told);
//   every second while it is at or past the break length or the
//   session is locked (to see the user come back) and while a due reminder
//   waits, unless the desktop tells of the user's return itself
//   (IdleMonitor::watchReturn): then still a minute apart, and the return
//   wakes the program (the monitor's caller sees to that); never with
//   breaks off. A desktop that tells when the idle time reaches the break
//   length (IdleMonitor::watchIdle) is asked to once it is below it: the
//   idle time is then read when the alarm rings (which wakes the program),
//   while a rest is due, after a sleep and while the session is locked,
//   and the lock alone a minute apart where its changes are not told;
// - the full-screen window: every two seconds from three seconds before a
//   reminder falls due for as long as it waits, and as the idle time reaches
//   the break length, then every ten seconds while it stays there (a film
//   watched is not a rest);
// - do-not-disturb: with the full-screen window while a reminder is due;
// - a call: at every wake, from what the call state last heard (it hears
//   the system's events; asking it costs nothing); every second while a due
//   rest waits for one, and a minute after the last sign of one.
// A backend that answers from its last reply (the bus) is thus asked at least
// once before its answer counts.
// Time asleep (WakeGaps) counts as absence.
// The lock is believed only while nothing contradicts it: input seen on a
// locked screen (the idle time going back) twice, LockOutlivedInput seconds
// apart, and the lock still claimed, is a lock that is not one (a program on
// the session bus that took the screen saver's name, a stuck screen saver):
// it is logged once and not believed again while the program runs.
class ActivityWatch
{
public:
    // activity: null when nothing can be asked; the wall clock is still watched.
    explicit ActivityWatch(UserActivity *activity);

    // The program starts: the desktop is asked to tell of the lock's changes
    // (else at the first wake).
    void start();
    // One wake: fills the user's part of the situation (idle, absence,
    // full screen, do-not-disturb). secondsToDue: seconds left before the
    // reminder falls due, counting this wake (0 or less: due now);
    // asleepSeconds: the machine slept that long since the last wake.
    void observe(const QDateTime &now, qint64 secondsToDue, const RemindRules &rules, RemindSituation &situation,
                 qint64 asleepSeconds = 0);
    // The next moment a question is due after the wake at now (invalid: none
    // until the reminder nears; the caller wakes for that itself). due: a
    // rest is due and may come once the user is back or the call ends.
    QDateTime nextRead(const QDateTime &now, bool due, const RemindRules &rules) const;
    // The desktop will tell of the user's return (and so wake the program).
    bool returnWatched() const { return m_returnWatched; }
    // The desktop tells of the lock coming and going (and so wakes the
    // program), or nothing is asked: no question waits on the minute.
    bool lockTold() const { return !m_activity || m_lockTold; }

    static constexpr qint64 LongestIdleGap = 60;
    static constexpr qint64 WindowReadLead = 3;
    static constexpr qint64 WindowReadEvery = 2;
    static constexpr qint64 PastBreakReadEvery = 10;
    // Calls are asked only where a decision may wait for one: from this many
    // seconds before a rest falls due (two of the longest gaps between wakes
    // before the minute in which a call's end still holds a rest back),
    // while the idle time is past the break length (listening in a call is
    // no rest), and for that minute after a call was seen. A program waiting
    // in the tray neither watches calls nor loads what watches them until
    // then.
    static constexpr qint64 CallReadLead = CallEndWaitSeconds + 2 * LongestIdleGap;
    // Watching calls that has just started may not know yet: for this long
    // after the first question, an idle time past the break length waits
    // for its answer before it counts as a rest, unless the user comes
    // back meanwhile (then it counts, as where calls cannot be told).
    static constexpr qint64 CallAnswerGrace = 5;
    static constexpr qint64 LockOutlivedInput = 60;
    static constexpr qint64 LockInputSlack = 2;
    // The lock is no longer believed (see above).
    bool lockDisbelieved() const { return m_lockDisbelieved; }

private:
    // idleNeeded: the idle time is read even while the alarm watches.
    void readIdle(const QDateTime &now, qint64 breakSeconds, bool idleNeeded);
    // Whether input seen during a locked spell says the lock is none.
    bool lockContradicted(const QDateTime &now);

    UserActivity *m_activity;
    bool m_lockAsked = false; // whether the lock's changes were asked to be told
    bool m_lockTold = false;  // they are
    bool m_lockNews = false;  // told, since the last wake
    bool m_idleRead = false;  // the idle time was read once
    QDateTime m_nextIdleRead; // invalid: only as the desktop tells
    std::optional<qint64> m_idle;
    QDateTime m_lockedSince;
    QDateTime m_inputWhileLocked; // the first input seen during this locked spell
    bool m_lockDisbelieved = false;
    QDateTime m_nextPastBreakRead;
    QDateTime m_nextWindowRead;
    std::optional<bool> m_fullScreen;
    std::optional<bool> m_doNotDisturb;
    QDateTime m_lastCall; // the last wake that saw a call
    bool m_inCallNow = false;
    QDateTime m_callsAskedSince; // the first question about calls
    bool m_callsUnsettled = false; // just asked, and no answer yet
    bool m_returnWatched = false; // the desktop will tell of the return
    bool m_returned = false;      // it told, since the last wake
    // The desktop will tell when the idle time reaches this many seconds (0:
    // it will not), and it told, since the last wake.
    qint64 m_idleWatchedFor = 0;
    bool m_idleReached = false;
    qint64 m_idleReachedFor = 0; // the length the alarm rang for
};
