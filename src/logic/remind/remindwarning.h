#pragma once

#include <QtGlobal>

// The gentle warning before a reminder: when the user has turned it on, a
// small note in the corner a minute before the reminder falls due, which
// never takes the keyboard and offers to put the reminder off five minutes.
// The rule only: what the note should do at a wake of the program, and when
// the program must wake for it.
class RemindWarning
{
public:
    static constexpr qint64 LeadSeconds = 60;     // the note comes this long before the reminder
    static constexpr qint64 ShortestSeconds = 10; // with less left, no note: the reminder itself is at hand
    static constexpr qint64 PostponeSeconds = 300; // 推迟 5 分钟: the reminder this much later

    // What the program knows at a wake.
    struct Situation
    {
        bool enabled = false;     // the user's setting
        qint64 secondsToDue = -1; // until the reminder falls due; below 0: none counted (a chart run, ...)
        bool held = false;        // a pause, the open settings, a chart run or the pop-up on the screen
    };
    enum class Step {
        None,  // the note stays as it is, shown or not
        Show,  // the note comes
        Close, // the note goes
    };

    // The step at this wake. The note comes once for each reminder; a
    // reminder that moves later by more than the lead (the user rested, the
    // interval changed, it was put off) may be warned of again.
    Step at(const Situation &now);
    // Seconds from now to the wake the note needs (its coming, or the
    // reminder's moment that ends it); -1 when it needs none.
    qint64 secondsToWake(const Situation &now) const;
    // The note went away at the user's hand (推迟 5 分钟 or its close mark):
    // it is not shown again for this reminder.
    void dismissed() { m_shown = false; }
    bool shown() const { return m_shown; }

private:
    bool m_shown = false;
    bool m_warned = false; // the note came for the reminder now counted
};
