#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;
class Rwini;
struct SettingKey;

// The usage statistic in section runtime of config.ini: seconds on the chart
// (usetime) and seconds the program ran (alltime) in the current counting
// period, and the first as a percentage of the second (baifenbi). A period
// starts anew at the first program start of a new day, or when the
// percentage reaches 100.
//
// Stored values are read back leniently, so a hand-edited or damaged file
// never stops the program: a number that is empty or does not convert counts
// as 0, a date-time that does not convert as now, a negative elapsed time
// (the clock was set back) as 0, and a run time of 0 seconds gives 0 %.
// A span that began in this run of the program is measured by the clock's
// monotonic count: a suspend, or a clock set forward or back, is no time run
// and takes none away.
class RunLog
{
public:
    // The moments the statistic is updated at.
    enum Kind : qint32 {
        ProgramStart = 0,
        ChartOpened = 1,
        ChartClosed = 2,
        MainWindowShown = 3,
        ProgramEnd = 4,
    };

    RunLog(Rwini &ini, const Clock &clock);

    // Updates the statistic for the given moment (any other kind changes
    // nothing) and returns the stored percentage formatted "0.0", for the
    // LED digits. at: the moment, when it is not now.
    QString UpdateRunLog(qint32 kind, const QDateTime &at = {});

private:
    double readNumber(const SettingKey &key);
    QDateTime readDateTime(const SettingKey &key, const QDateTime &fallback);
    qint64 secondsSince(const SettingKey &key, const QDateTime &now);
    void writeNumber(const SettingKey &key, double value);
    void reset();

    Rwini &m_ini;
    const Clock &m_clock;
    // The monotonic moments of the program's start and the chart's, when
    // they were logged by this program.
    std::optional<qint64> m_startMs;
    std::optional<qint64> m_showMs;
};
