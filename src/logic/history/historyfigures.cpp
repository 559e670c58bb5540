/*
 * Reduces stored day records to the figures of the history window. The records are first merged
 * per date into a hash. Two predicates then decide which days met their goal and which saw use.
 * Today's texts and both streaks are derived from these predicates, and a pair of lambdas sums
 * ranges of days into the bars of the chosen span and page. Today is passed in, so the result
 * depends only on the arguments.
 */
#include "historyfigures.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

// Sums over one bar's days: recordedDays counts days with a record, while usedDays and metDays
// count those passing the used and met tests.
struct Totals
{
    qint64 runSeconds = 0;
    qint64 restSeconds = 0;
    int recordedDays = 0;
    int usedDays = 0;
    int metDays = 0;
    int microTaken = 0;
    int microSkipped = 0;
};

// The micro-rests of a bar or a day, after the chart time: empty when there
// were none.
QString MicroText(int taken, int skipped)
{
    // Any skip alone still yields text: taken 0 and skipped 2 shows 0 taken, then 2 skipped.
    if (taken <= 0 && skipped <= 0)
        return {};
    QString text = QCoreApplication::translate("HistoryFigures", "远眺 %1 次").arg(taken);
    if (skipped > 0)
        text += QCoreApplication::translate("HistoryFigures", "，跳过 %1 次").arg(skipped);
    return text;
}

QString WeekdayText(const QDate &d)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("HistoryFigures", "周一"), QT_TRANSLATE_NOOP("HistoryFigures", "周二"),
        QT_TRANSLATE_NOOP("HistoryFigures", "周三"), QT_TRANSLATE_NOOP("HistoryFigures", "周四"),
        QT_TRANSLATE_NOOP("HistoryFigures", "周五"), QT_TRANSLATE_NOOP("HistoryFigures", "周六"),
        QT_TRANSLATE_NOOP("HistoryFigures", "周日"),
    };
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, matching the order of the array.
    return QCoreApplication::translate("HistoryFigures", names[d.dayOfWeek() - 1]);
}

QString MonthDayText(const QDate &d)
{
    return d.toString(QCoreApplication::translate("HistoryFigures", "M月d日"));
}

QString YearMonthDayText(const QDate &d)
{
    return d.toString(QCoreApplication::translate("HistoryFigures", "yyyy年M月d日"));
}

QString YearMonthText(const QDate &d)
{
    return d.toString(QCoreApplication::translate("HistoryFigures", "yyyy年M月"));
}

// Whole minutes, never rounded up: a day shown at the goal has reached it.
QString MinutesText(qint64 seconds)
{
    // A nonzero time under a minute reads as less than one minute instead of 0; 119 seconds reads
    // as 1 minute.
    if (seconds > 0 && seconds < 60)
        return QCoreApplication::translate("HistoryFigures", "不到 1 分钟");
    return QCoreApplication::translate("HistoryFigures", "%1 分钟").arg(seconds / 60);
}

double Percent(qint64 rest, qint64 run)
{
    if (run <= 0)
        return 0;
    // Clamped to 0..100 whatever the totals: rest 90 s against run 60 s gives 150, shown as 100.
    return std::clamp(double(rest) * 100.0 / double(run), 0.0, 100.0);
}

QString PercentText(double percent)
{
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

QDate WeekStart(const QDate &d)
{
    // Monday of the week holding d: a Wednesday (day 3) moves back 2 days.
    return d.addDays(1 - d.dayOfWeek());
}

} // namespace

HistoryFigures ComputeHistoryFigures(const QList<HistoryDay> &days, const QDate &today, qint32 goalMinutes,
                                     HistorySpan span, int page)
{
    HistoryFigures f;
    f.span = span;
    f.page = std::max(0, page);
    f.goalMinutes = goalMinutes;

    QHash<QDate, HistoryDay> byDay;
    byDay.reserve(days.size());
    for (const HistoryDay &d : days) {
        // Invalid and future dates are dropped. Several records for one date are summed, and
        // negative counts add nothing.
        if (!d.day.isValid() || d.day > today)
            continue;
        HistoryDay &kept = byDay[d.day];
        kept.day = d.day;
        kept.runSeconds += std::max<qint64>(0, d.runSeconds);
        kept.restSeconds += std::max<qint64>(0, d.restSeconds);
        // The goal of the last record for the date in list order is the one kept.
        kept.goalMinutes = d.goalMinutes;
        kept.microTaken += std::max(0, d.microTaken);
        kept.microSkipped += std::max(0, d.microSkipped);
        kept.callDeferred += std::max(0, d.callDeferred);
    }
    // Today is judged against the goal passed in, and every earlier day against the goal stored
    // with it.
    auto goalOf = [&](const HistoryDay &d) { return d.day == today ? goalMinutes : d.goalMinutes; };
    auto met = [&](const QDate &date) {
        const auto it = byDay.constFind(date);
        // A goal of zero or less is never met.
        return it != byDay.cend() && goalOf(*it) > 0 && it->restSeconds >= qint64(goalOf(*it)) * 60;
    };
    auto used = [&](const QDate &date) {
        const auto it = byDay.constFind(date);
        // A met day counts as used even when the program ran under UsedDaySeconds.
        return it != byDay.cend() && (it->runSeconds >= UsedDaySeconds || met(date));
    };
    QList<QDate> recordedDays = byDay.keys();
    std::sort(recordedDays.begin(), recordedDays.end());
    // With no records, earliest is today, so the streak loop below, which then starts at
    // yesterday, does not run.
    const QDate earliest = recordedDays.isEmpty() ? today : recordedDays.first();

    // Today.
    f.todayRestSeconds = byDay.value(today).restSeconds;
    f.goalMet = met(today);
    // Integer percent capped at 100: 45 minutes of rest against a 30-minute goal gives 150, shown
    // as 100. A goal of 0 gives 0.
    f.goalPercent =
        goalMinutes > 0 ? int(std::min<qint64>(100, f.todayRestSeconds * 100 / (qint64(goalMinutes) * 60))) : 0;
    f.todayText = QCoreApplication::translate("HistoryFigures", "今天已休息 %1，目标 %2 分钟")
                      .arg(MinutesText(f.todayRestSeconds))
                      .arg(goalMinutes);
    if (f.goalMet)
        f.todayText += QCoreApplication::translate("HistoryFigures", "，已达标");
    f.todayMicroTaken = byDay.value(today).microTaken;
    f.todayMicroSkipped = byDay.value(today).microSkipped;
    if (const QString micro = MicroText(f.todayMicroTaken, f.todayMicroSkipped); !micro.isEmpty())
        f.microText = QCoreApplication::translate("HistoryFigures", "今天%1").arg(micro);
    f.todayCallDeferred = byDay.value(today).callDeferred;
    if (f.todayCallDeferred > 0)
        f.callText =
            QCoreApplication::translate("HistoryFigures", "今天%1")
                .arg(QCoreApplication::translate("HistoryFigures", "因通话推迟 %1 次").arg(f.todayCallDeferred));

    // Streaks: the days of use in order, a day without the computer passed over.
    for (QDate d = f.goalMet ? today : today.addDays(-1); d >= earliest; d = d.addDays(-1)) {
        // Walking back, a met day adds to the streak, a used day below its goal stops it, and a
        // day without use is stepped over. Starting at yesterday while today is unmet keeps an
        // unfinished today from breaking the streak.
        if (met(d))
            ++f.currentStreak;
        else if (used(d))
            break;
    }
    // Scanned over recorded days only, oldest first. Dates with no record are absent from the
    // list, so, like unused days, they neither end nor extend a run.
    int run = 0;
    for (const QDate &d : std::as_const(recordedDays)) {
        if (met(d))
            f.bestStreak = std::max(f.bestStreak, ++run);
        else if (used(d))
            run = 0;
    }
    f.streakText = QCoreApplication::translate("HistoryFigures", "连续达标 %1 天，最长 %2 天")
                       .arg(f.currentStreak)
                       .arg(f.bestStreak);

    // Bars.
    auto totals = [&](const QDate &first, const QDate &last) {
        Totals t;
        // Days after today are never summed, so the current week or month holds only days up to
        // today.
        for (QDate d = first; d <= last && d <= today; d = d.addDays(1)) {
            const auto it = byDay.constFind(d);
            if (it == byDay.cend())
                continue;
            ++t.recordedDays;
            t.usedDays += used(d) ? 1 : 0;
            t.runSeconds += it->runSeconds;
            t.restSeconds += it->restSeconds;
            t.metDays += met(d) ? 1 : 0;
            t.microTaken += it->microTaken;
            t.microSkipped += it->microSkipped;
        }
        return t;
    };
    auto bar = [&](const QDate &first, const QDate &last, const QString &label, const QString &name) {
        const Totals t = totals(first, last);
        HistoryBar b;
        b.first = first;
        b.last = last;
        b.label = label;
        b.restMinutes = double(t.restSeconds) / 60.0;
        b.percent = Percent(t.restSeconds, t.runSeconds);
        // Kept apart because a bar can hold records yet no day of use; such a bar has no point on
        // the share line.
        b.recorded = t.recordedDays > 0;
        b.used = t.usedDays > 0;
        if (!b.recorded) {
            b.detail = name + QCoreApplication::translate("HistoryFigures", "：没有记录");
        } else if (span == HistorySpan::Days) {
            // In the day span first equals last, so the goal shown is that day's goal and metDays
            // is 0 or 1.
            b.detail =
                name + QCoreApplication::translate("HistoryFigures", "：休息 %1，占运行时间 %2，目标 %3 分钟，%4")
                           .arg(MinutesText(t.restSeconds), PercentText(b.percent))
                           .arg(goalOf(byDay.value(first)))
                           .arg(t.metDays ? QCoreApplication::translate("HistoryFigures", "已达标")
                                          : QCoreApplication::translate("HistoryFigures", "未达标"));
        } else {
            // The average divides by the days elapsed in the bar, counting those without a record:
            // on the 10th of a month, 300 minutes of rest averages 30 a day.
            const qint64 shownDays = first.daysTo(std::min(last, today)) + 1;
            b.detail =
                name +
                QCoreApplication::translate("HistoryFigures", "：共休息 %1，平均每天 %2，占运行时间 %3，%4 天达标")
                    .arg(MinutesText(t.restSeconds), MinutesText(t.restSeconds / shownDays), PercentText(b.percent))
                    .arg(t.metDays);
        }
        b.microTaken = t.microTaken;
        b.microSkipped = t.microSkipped;
        if (const QString micro = MicroText(t.microTaken, t.microSkipped); !micro.isEmpty())
            b.detail += QCoreApplication::translate("HistoryFigures", "；%1").arg(micro);
        f.bars.append(b);
    };

    switch (span) {
    case HistorySpan::Days: {
        // Page n ends DayBars times n days before today: page 1 ends 30 days back and starts 59
        // days back.
        const QDate last = today.addDays(-qint64(DayBars) * f.page);
        const QDate first = last.addDays(1 - DayBars);
        f.hasEarlier = earliest < first;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            QString name = MonthDayText(d) + QLatin1Char(' ') + WeekdayText(d);
            if (d == today)
                name = QCoreApplication::translate("HistoryFigures", "今天 ") + name;
            bar(d, d, QStringLiteral("%1/%2").arg(d.month()).arg(d.day()), name);
        }
        f.rangeText = YearMonthDayText(first) + QCoreApplication::translate("HistoryFigures", "至") +
                      (first.year() == last.year() ? MonthDayText(last) : YearMonthDayText(last));
        break;
    }
    case HistorySpan::Weeks: {
        // Monday of the oldest week shown: on page 0 it is 11 weeks before this week's Monday, and
        // on page 1 it is 23 weeks before.
        const QDate first = WeekStart(today).addDays(-7 * (qint64(WeekBars) * (f.page + 1) - 1));
        f.hasEarlier = earliest < first;
        for (int i = 0; i < WeekBars; ++i) {
            const QDate monday = first.addDays(7 * i);
            const QDate sunday = monday.addDays(6);
            QString name =
                MonthDayText(monday) + QCoreApplication::translate("HistoryFigures", "至") + MonthDayText(sunday);
            if (monday == WeekStart(today))
                name = QCoreApplication::translate("HistoryFigures", "本周 ") + name;
            bar(monday, sunday, QStringLiteral("%1/%2").arg(monday.month()).arg(monday.day()), name);
        }
        f.rangeText =
            YearMonthDayText(first) + QCoreApplication::translate("HistoryFigures", "起的 %1 周").arg(WeekBars);
        break;
    }
    case HistorySpan::Months: {
        // First day of the newest month shown, MonthBars months further back per page; first lies
        // 11 months before it.
        const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-MonthBars * f.page);
        const QDate first = lastMonth.addMonths(1 - MonthBars);
        f.hasEarlier = earliest < first;
        for (int i = 0; i < MonthBars; ++i) {
            const QDate start = first.addMonths(i);
            const QDate end = start.addMonths(1).addDays(-1);
            bar(start, end, start.toString(QCoreApplication::translate("HistoryFigures", "M月")), YearMonthText(start));
        }
        f.rangeText =
            YearMonthText(first) + QCoreApplication::translate("HistoryFigures", "至") + YearMonthText(lastMonth);
        break;
    }
    }
    return f;
}
