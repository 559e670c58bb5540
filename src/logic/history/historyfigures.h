#pragma once

#include "state/historystore.h"

#include <QDate>
#include <QList>
#include <QString>

// What the history window shows, computed without a window. The types are
// plain data: the window's plug-in uses them without linking this library.

enum class HistorySpan { Days, Weeks, Months };

// One bar of the plot: a day, a week (Monday to Sunday) or a month.
struct HistoryBar
{
    QDate first;
    QDate last;
    QString label;          // under the bar: "12/13", "12/8" (a week's Monday), "12月"
    double restMinutes = 0; // chart time in the bar's days
    double percent = 0;     // chart time in the program's run time, 0 to 100
    bool recorded = false;  // a day of it has a record
    bool used = false;      // a day of it saw the computer used: the share line has a point here
    int microTaken = 0;     // micro-rests taken in the bar's days
    int microSkipped = 0;
    QString detail; // what the pointer over the bar shows
    bool operator==(const HistoryBar &) const = default;
};

struct HistoryFigures
{
    HistorySpan span = HistorySpan::Days;
    int page = 0;           // 0: the bars up to today; 1: the ones before them, ...
    bool hasEarlier = false; // the history goes back before the first bar
    QList<HistoryBar> bars; // oldest first; on page 0 the last one holds today
    QString rangeText;      // the days the bars cover
    qint32 goalMinutes = 0; // today's goal
    qint64 todayRestSeconds = 0;
    int goalPercent = 0; // today's progress toward the goal, 0 to 100
    bool goalMet = false;
    int currentStreak = 0; // days in a row up to today that met their goal
    int bestStreak = 0;
    int todayMicroTaken = 0;
    int todayMicroSkipped = 0;
    int todayCallDeferred = 0; // reminders and micro-rests that waited for a call's end
    QString todayText;         // today's rest against the goal
    QString microText;         // today's micro-rests; empty when there were none
    QString callText;          // today's rests put off by calls; empty when none
    QString streakText;        // the two streaks
    bool operator==(const HistoryFigures &) const = default;
};

// Bars: 30 days, 12 weeks or 12 months; on page 0 ending with the one that
// holds today, on page n the n-th set before those. A day meets its goal
// when its chart time reaches the goal that held that day (today:
// goalMinutes). A day the computer was not used (the program did not run,
// or ran under UsedDaySeconds, and the goal was not met) neither ends nor
// extends a streak and has no point on the share line; a day of use below
// its goal ends a streak. The current streak counts back from today, or
// from yesterday while today has not met its goal yet. Today's figures and
// the streaks are the same on every page. days: in any order; days after
// today are left out.
HistoryFigures ComputeHistoryFigures(const QList<HistoryDay> &days, const QDate &today, qint32 goalMinutes,
                                     HistorySpan span, int page = 0);

// A day whose program ran less than this was a day without the computer.
inline constexpr qint64 UsedDaySeconds = 60;

// The bars of each span.
inline constexpr int DayBars = 30;
inline constexpr int WeekBars = 12;
inline constexpr int MonthBars = 12;
