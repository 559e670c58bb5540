/*
 * Keeps the chart-use percentage in config.ini by turning each program or chart event into reads
 * and writes of the start times, the chart seconds and the run seconds. Seconds of the current
 * program run are added to the stored run seconds only at the program's end. Until then, each
 * percentage is taken over the stored seconds plus the run so far. Spans are measured from
 * monotonic marks once the matching start has been logged in this process, and from the stored
 * date-times before that. Every update ends with the 100 % reset check, whatever the kind.
 */
#include "runlog.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/settings.h"

#include <algorithm>

namespace {

using Settings::AllTime;
using Settings::StartShow;
using Settings::StartTime;
using Settings::UseTime;
constexpr const SettingKey &Percent = Settings::Baifenbi;

// A percentage at or above this shows as "100.0", which has no tens picture;
// it counts as 100.
constexpr double FullPercent = 99.95;

// A whole of zero or less gives 0 rather than dividing. A negative part is held at 0.
double Percentage(double part, double whole)
{
    if (whole <= 0)
        return 0;
    return std::max(0.0, part / whole * 100.0);
}

} // namespace

RunLog::RunLog(Rwini &ini, const Clock &clock)
    : m_ini(ini)
    , m_clock(clock)
{}

QString RunLog::UpdateRunLog(qint32 kind, const QDateTime &at)
{
    // An invalid moment, the default argument, means the clock's current time.
    const QDateTime now = at.isValid() ? at : m_clock.now();
    switch (kind) {
    case ProgramStart: {
        const QDateTime started = readDateTime(StartTime, now);
        // The stored start is read before it is overwritten, so the first start on a later
        // calendar day clears the period.
        if (DateText::DaysBetween(started, now) > 0)
            reset();
        Settings::WriteDateTime(m_ini, StartTime, now);
        m_startMs = m_clock.monotonicMs();
        break;
    }
    case ChartOpened:
        Settings::WriteDateTime(m_ini, StartShow, now);
        // The mark is moved back by how long ago the given moment lies on the wall clock. For a
        // click 3 s ago it is 3000 ms before now. A moment in the future moves it by 0.
        m_showMs = m_clock.monotonicMs() - std::max<qint64>(0, now.msecsTo(m_clock.now()));
        break;
    case ChartClosed: {
        // Only the chart seconds are stored here. The run seconds enter just the quotient, so they
        // are not counted twice when the program ends.
        const double used = readNumber(UseTime) + double(secondsSince(StartShow, now));
        const double ran = readNumber(AllTime) + double(secondsSince(StartTime, now));
        writeNumber(Percent, Percentage(used, ran));
        writeNumber(UseTime, used);
        break;
    }
    case MainWindowShown: {
        const double ran = readNumber(AllTime) + double(secondsSince(StartTime, now));
        writeNumber(Percent, Percentage(readNumber(UseTime), ran));
        break;
    }
    case ProgramEnd: {
        const double ran = readNumber(AllTime) + double(secondsSince(StartTime, now));
        writeNumber(AllTime, ran);
        writeNumber(Percent, Percentage(readNumber(UseTime), ran));
        break;
    }
    default:
        break;
    }

    // This runs after every kind, including unknown ones, so an edited file holding 99.95 or more
    // is cleared on any call.
    if (readNumber(Percent) >= FullPercent)
        reset();
    return DateText::FormatOneDecimal(std::max(0.0, readNumber(Percent)));
}

double RunLog::readNumber(const SettingKey &key)
{
    return Settings::ReadNumber(m_ini, key).value_or(0.0);
}

QDateTime RunLog::readDateTime(const SettingKey &key, const QDateTime &fallback)
{
    return Settings::ReadDateTime(m_ini, key).value_or(fallback);
}

qint64 RunLog::secondsSince(const SettingKey &key, const QDateTime &now)
{
    qint64 seconds = std::max<qint64>(0, DateText::SecondsBetween(readDateTime(key, now), now));
    // The key is matched by address, not by name. Only StartTime uses the program's mark, and
    // every other key uses the chart's mark.
    const std::optional<qint64> &mark = &key == &StartTime ? m_startMs : m_showMs;
    if (mark) {
        const qint64 nowMs = m_clock.monotonicMs() - std::max<qint64>(0, now.msecsTo(m_clock.now()));
        // With the mark at 10000 ms and now at 75500 ms, this gives 65 s. Integer division drops
        // the part second.
        seconds = std::max<qint64>(0, nowMs - *mark) / 1000;
    }
    return seconds;
}

void RunLog::writeNumber(const SettingKey &key, double value)
{
    Settings::WriteNumber(m_ini, key, value);
}

void RunLog::reset()
{
    writeNumber(UseTime, 0);
    writeNumber(AllTime, 0);
    writeNumber(Percent, 0);
}
