#pragma once

#include "state/appstate.h"

#include <QDateTime>
#include <QString>

// Seconds of a countdown run for a delay in minutes. The delay is clamped to
// the range the settings loader allows, so the count always fits the 16-bit
// run-time display and the multiplication cannot overflow.
qint32 CountdownSeconds(qint32 delayMinutes);

// Tip pictures in the program folder: the one shown when a run opens, and the
// three chosen by the seconds left.
QString TipStartPicturePath(const QString &programFolder);
QString TipPicturePath(const QString &programFolder, int tip);

// What one second of a chart run shows.
struct ChartTick
{
    static constexpr int NoTipChange = -1;

    QString runTime;        // run time, "hh:mm:ss"
    QString clock;          // wall clock, "hh:mm", or "hh mm" when the colon blinks off
    int tip = NoTipChange;  // tip picture 0..2 that this second asks for
    bool barVisible = true; // the top bar is shown
    bool hidePointer = false;
    bool refreshFeed = false; // the moment of the feed's daily refresh (DailyFeedRefreshDue)
    bool end = false; // the run is over; the window closes without a question
};

// The clock of one chart run, apart from any window, so its timeline can be
// followed second by second. It runs on state.ChartSeconds: seconds left of a
// countdown, or -1 and falling in a manual run. The two counters belong to the
// chart window, which lives for the whole program, so they carry over from
// one run to the next.
class ChartRun
{
public:
    explicit ChartRun(AppState &state);

    // One second of the run.
    ChartTick tick(const QDateTime &now);
    // The user moved the mouse over the chart: the bar and the pointer show
    // again and both periods start anew.
    void mouseMoved();
    // The run has reached its last second (0 left, or a manual run at its
    // 32766-second limit): leaving needs no confirmation.
    bool atEnd() const;

    qint32 tipCounter() const { return m_tipCounter; }
    qint32 idleCounter() const { return m_idleCounter; }

    // A manual run stops itself here, inside the 16-bit run-time display.
    static constexpr qint32 ManualLimit = -32767;
    // The bar shows for this many ticks of each cycle...
    static constexpr qint32 BarShownTicks = 12;
    // ...and the cycle starts again after this many.
    static constexpr qint32 BarCycleTicks = 61;
    // The pointer hides after this many ticks without movement.
    static constexpr qint32 PointerIdleTicks = 7;

private:
    AppState &m_state;
    qint32 m_tipCounter = 0;
    qint32 m_idleCounter = 0;
};
