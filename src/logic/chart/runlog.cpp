#include "runlog.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/rwini.h"

#include <algorithm>

namespace {

const QString Section = QStringLiteral("runtime");
const QString StartTime = QStringLiteral("starttime");
const QString StartShow = QStringLiteral("startshow");
const QString UseTime = QStringLiteral("usetime");
const QString AllTime = QStringLiteral("alltime");
const QString Percent = QStringLiteral("baifenbi");

// A percentage at or above this shows as "100.0", which has no tens picture;
// it counts as 100.
constexpr double FullPercent = 99.95;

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

QString RunLog::UpdateRunLog(qint32 kind)
{
    const QDateTime now = m_clock.now();
    switch (kind) {
    case ProgramStart: {
        const QDateTime started = readDateTime(StartTime, now);
        if (DateText::DaysBetween(started, now) > 0)
            reset();
        m_ini.WriteIni(Section, StartTime, DateText::DateTimeText(now));
        break;
    }
    case ChartOpened:
        m_ini.WriteIni(Section, StartShow, DateText::DateTimeText(now));
        break;
    case ChartClosed: {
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

    if (readNumber(Percent) >= FullPercent)
        reset();
    return DateText::FormatOneDecimal(std::max(0.0, readNumber(Percent)));
}

double RunLog::readNumber(const QString &key)
{
    return DateText::ToDouble(m_ini.ReadIni(Section, key, QString())).value_or(0.0);
}

QDateTime RunLog::readDateTime(const QString &key, const QDateTime &fallback)
{
    return DateText::ParseDateTime(m_ini.ReadIni(Section, key, QString())).value_or(fallback);
}

qint64 RunLog::secondsSince(const QString &key, const QDateTime &now)
{
    return std::max<qint64>(0, DateText::SecondsBetween(readDateTime(key, now), now));
}

void RunLog::writeNumber(const QString &key, double value)
{
    m_ini.WriteIni(Section, key, DateText::DoubleText(value));
}

void RunLog::reset()
{
    const QString zero = QStringLiteral("0");
    m_ini.WriteIni(Section, UseTime, zero);
    m_ini.WriteIni(Section, AllTime, zero);
    m_ini.WriteIni(Section, Percent, zero);
}
