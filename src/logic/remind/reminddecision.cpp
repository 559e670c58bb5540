/*
 * Turns one tick's situation and the user's rules into an action. A rest restarts the count before
 * anything is checked for being due, an undue count goes on, and a due reminder waits for the
 * first hold that applies or else shows.
 */
#include "reminddecision.h"

#include "platform/datetext.h"

#include <QCoreApplication>

namespace {

bool Resting(const RemindSituation &s, const RemindRules &rules)
{
    if (rules.breakSeconds <= 0)
        return false;
    if (s.absentSeconds >= rules.breakSeconds)
        return true;
    // An unknown full-screen answer does not block the rest, but unknown idle time never counts as
    // one.
    return s.idleSeconds && *s.idleSeconds >= rules.breakSeconds && s.fullScreen != true && !s.inCall;
}

WaitReason WhyWait(const RemindSituation &s, const RemindRules &rules)
{
    // Checked in this order, so a paused reminder reports Paused even during a call.
    if (PauseHolds(s.pausedUntil, s.now))
        return WaitReason::Paused;
    if (s.settingsOpen)
        return WaitReason::SettingsOpen;
    if (rules.waitInCall && s.inCall)
        return WaitReason::InCall;
    if (rules.waitFullScreen && s.fullScreen == true)
        return WaitReason::FullScreen;
    if (rules.waitDoNotDisturb && s.doNotDisturb == true)
        return WaitReason::DoNotDisturb;
    if (rules.breakSeconds > 0 && s.idleSeconds && *s.idleSeconds >= AwayWaitSeconds)
        return WaitReason::Away;
    return WaitReason::None;
}

} // namespace

QDateTime PauseEnd(RemindPause pause, const QDateTime &now)
{
    switch (pause) {
    case RemindPause::HalfHour:
        return now.addSecs(30 * 60);
    case RemindPause::OneHour:
        return now.addSecs(60 * 60);
    case RemindPause::TwoHours:
        return now.addSecs(2 * 60 * 60);
    case RemindPause::UntilTomorrow:
        break;
    }
    // Reached for UntilTomorrow and for any value outside the enum: midnight at the start of the
    // next day, in now's time spec.
    return QDateTime(now.date().addDays(1), QTime(0, 0), now.timeSpec());
}

QDateTime StoredPauseEnd(const std::optional<QDateTime> &stored, const QDateTime &now)
{
    if (!stored || !PauseHolds(*stored, now))
        return {};
    // Midnight is at most a day away (25 hours across a change of clocks).
    if (now.secsTo(*stored) > 25 * 3600)
        return {};
    return *stored;
}

bool PauseHolds(const QDateTime &pausedUntil, const QDateTime &now)
{
    // An invalid end means no pause; at the end's exact moment the pause no longer holds.
    return pausedUntil.isValid() && now < pausedUntil;
}

RemindDecision DecideReminder(const RemindSituation &situation, const RemindRules &rules)
{
    if (Resting(situation, rules))
        return {RemindAction::StartAgain, WaitReason::None};
    if (!situation.due)
        return {RemindAction::Count, WaitReason::None};
    const WaitReason reason = WhyWait(situation, rules);
    if (reason != WaitReason::None)
        return {RemindAction::Wait, reason};
    return {RemindAction::Show, WaitReason::None};
}
