#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the reminder clock does on a tick, given what is known of the user.
enum class RemindAction {
    Count,      // nothing due: the count goes on
    Show,       // draw the user's attention now
    Wait,       // due, but not now: asked again on the next tick
    StartAgain, // the user is resting: the count starts from zero
};

// Why a due reminder waits; the tray tip says it.
enum class WaitReason { None, Paused, SettingsOpen, InCall, FullScreen, DoNotDisturb, Away };

// What the program knows at one tick. An unknown answer (the desktop cannot
// tell) counts as the answer that lets the reminder come as it would with no
// desktop to ask.
struct RemindSituation
{
    QDateTime now;
    bool due = false; // the count has passed the interval
    // Seconds without keyboard or mouse input.
    std::optional<qint64> idleSeconds;
    // Seconds the user has surely been away: the session locked or its screen
    // saver on, or the machine asleep (a jump of the wall clock).
    qint64 absentSeconds = 0;
    std::optional<bool> fullScreen; // another program's focused window fills its screen
    std::optional<bool> doNotDisturb;
    QDateTime pausedUntil; // invalid: no pause
    bool settingsOpen = false;
    // In a call (the microphone or the camera in use, the screen shared),
    // or out of one for less than CallEndWaitSeconds.
    bool inCall = false;
};

// The user's choices.
struct RemindRules
{
    qint64 breakSeconds = 300; // absence that counts as a rest; 0: none does
    bool waitFullScreen = true;
    bool waitDoNotDisturb = true;
    bool waitInCall = true;
};

struct RemindDecision
{
    RemindAction action = RemindAction::Count;
    WaitReason reason = WaitReason::None;
    friend bool operator==(const RemindDecision &, const RemindDecision &) = default;
};

// A due reminder waits for a user who has not touched keyboard or mouse for
// this long, and comes when they are back: a pop-up that appears to an empty
// desk closes itself unseen.
constexpr qint64 AwayWaitSeconds = 60;
// A call counts on for this long after the last sign of it: a microphone
// closed for a moment is no call's end, and the reminder comes a little
// after the call, not in its last words.
constexpr qint64 CallEndWaitSeconds = 60;

// The rules, in this order:
// 1. Resting (natural breaks on): absent for at least the break length, or
//    without input that long while no other program is full screen in front
//    (watching a film is not a rest) and no call goes on (listening in a
//    call is work) -> start again.
// 2. Nothing due -> count.
// 3. Paused, the settings dialog open, a call (if waiting for calls), a
//    full-screen window (if waiting for those), do-not-disturb (likewise),
//    no input for AwayWaitSeconds (natural breaks on) -> wait, for the
//    first of these reasons.
// 4. Otherwise -> show.
RemindDecision DecideReminder(const RemindSituation &situation, const RemindRules &rules);

// The pauses the tray menu offers.
enum class RemindPause { HalfHour, OneHour, TwoHours, UntilTomorrow };
// When a pause chosen at now ends; "until tomorrow" ends at midnight.
QDateTime PauseEnd(RemindPause pause, const QDateTime &now);
// A stored pause end read back at now: kept while it lies ahead and no
// further than the longest pause can reach (a clock set back, a hand-edited
// file must not silence the reminders for good); otherwise no pause.
QDateTime StoredPauseEnd(const std::optional<QDateTime> &stored, const QDateTime &now);

// Whether the pause holds at now.
bool PauseHolds(const QDateTime &pausedUntil, const QDateTime &now);
