/*
 * Checks ComputeHistoryFigures, which turns a list of HistoryDay records, today's date, today's
 * goal, a HistorySpan and an optional page into HistoryFigures: streaks, today's progress and
 * text, a row of bars with labels and details, a range text and micro-rest counts. Each case
 * builds its days relative to a fixed date and makes a fresh call, so no state passes between
 * cases except the language that inEnglish sets and restores. The data-driven slots pair a _data
 * table with a slot that fetches each row and compares the fields.
 */
#include "logic/history/historyfigures.h"
#include "state/language.h"

#include <QTest>

// Lets HistorySpan serve as a QTest column type: addColumn<HistorySpan> and QFETCH of it need this
// declaration to compile.
Q_DECLARE_METATYPE(HistorySpan)

// The figures the history window shows, from the days the database holds.
namespace {

// Fixed so every expected date string stays the same; being a Sunday makes the current
// Monday-to-Sunday week end exactly on Today.
const QDate Today(2026, 12, 13); // a Sunday

// A day by its distance from today, with minutes of rest and of run time.
HistoryDay Ago(int daysAgo, double restMinutes, double runMinutes = 480, int goal = 10)
{
    // Minutes become whole seconds by truncation: Ago(1, 9.99) holds 599 s of rest and Ago(2, 0,
    // 0.9) 54 s of run time, just under the 60 s the streak rows treat as a day of use.
    return HistoryDay{Today.addDays(-daysAgo), qint64(runMinutes * 60), qint64(restMinutes * 60), goal, 0, 0};
}

} // namespace

class TestHistoryFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void streaks_data()
    {
        QTest::addColumn<QList<HistoryDay>>("days");
        QTest::addColumn<int>("goal"); // today's
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("best");
        // No records at all gives zero for both streaks rather than failing.
        QTest::newRow("no history") << QList<HistoryDay>{} << 10 << 0 << 0;
        // Rest equal to the goal counts as met: 10 of 10 extends the streak, as 12 does.
        QTest::newRow("three days up to today")
            << QList<HistoryDay>{Ago(2, 10), Ago(1, 12), Ago(0, 10)} << 10 << 3 << 3;
        // Today still counts toward the streak until it is over.
        QTest::newRow("today not reached yet") << QList<HistoryDay>{Ago(2, 10), Ago(1, 12), Ago(0, 4)} << 10 << 2 << 2;
        // A day without the computer (no record, or the program ran under a
        // minute) neither ends a streak nor adds to it.
        QTest::newRow("a day without a record is passed over")
            << QList<HistoryDay>{Ago(6, 11), Ago(5, 11), Ago(4, 11), Ago(2, 15), Ago(1, 15), Ago(0, 15)} << 10 << 6
            << 6;
        // Days 2 and 1 have no record at all, so days 4, 3 and 0 join into one streak of 3.
        QTest::newRow("a weekend away is passed over")
            << QList<HistoryDay>{Ago(4, 11), Ago(3, 11), Ago(0, 12)} << 10 << 3 << 3;
        // Day 2 ran 54 s and day 1 ran 45 s; both count as no use despite day 1's rest, leaving
        // day 3 and today in a streak of 2.
        QTest::newRow("a run of under a minute is no use")
            << QList<HistoryDay>{Ago(3, 11), Ago(2, 0, 0.9), Ago(1, 0.5, 0.75), Ago(0, 12)} << 10 << 2 << 2;
        // Exactly 60 s of run time is a day of use, so day 2 with no rest breaks the streak;
        // yesterday alone gives 1.
        QTest::newRow("a minute of use below the goal ends it")
            << QList<HistoryDay>{Ago(3, 11), Ago(2, 0, 1), Ago(1, 11)} << 10 << 1 << 1;
        QTest::newRow("only days without use") << QList<HistoryDay>{Ago(2, 0, 0.5), Ago(1, 0, 0)} << 10 << 0 << 0;
        // Today ran only 12 s, so it neither ends nor extends the two met days before it.
        QTest::newRow("today unused, yesterday met")
            << QList<HistoryDay>{Ago(2, 11), Ago(1, 11), Ago(0, 0, 0.2)} << 10 << 2 << 2;
        // Days 9 to 6 set the best of 4; day 5 with 3 minutes breaks it, and day 1 starts a new
        // current streak of 1.
        QTest::newRow("a gap, then a shorter streak")
            << QList<HistoryDay>{Ago(9, 11), Ago(8, 11), Ago(7, 11), Ago(6, 11), Ago(5, 3), Ago(1, 15)} << 10 << 1 << 4;
        // 599 s is below the 600 s goal, so each met day stands alone and both streaks are 1.
        QTest::newRow("a day below its goal ends it")
            << QList<HistoryDay>{Ago(2, 10), Ago(1, 9.99), Ago(0, 10)} << 10 << 1 << 1;
        // Yesterday's failure ends the streak before it, and today's unmet 2 minutes neither adds
        // nor breaks, so current is 0.
        QTest::newRow("yesterday missed, today not yet")
            << QList<HistoryDay>{Ago(2, 10), Ago(1, 3), Ago(0, 2)} << 10 << 0 << 1;
        // The missing yesterday is passed over, so day 2 is still the current streak of 1 while
        // today is unmet.
        QTest::newRow("yesterday away, today not yet") << QList<HistoryDay>{Ago(2, 10), Ago(0, 2)} << 10 << 1 << 1;
        // Each past day is held to the goal it had; today to today's.
        QTest::newRow("goal raised today")
            << QList<HistoryDay>{Ago(2, 6, 480, 5), Ago(1, 6, 480, 5), Ago(0, 12, 480, 5)} << 15 << 2 << 2;
        // Today is held to the new goal of 5 and meets it with 6, while the past days with 12 of
        // 15 failed: both streaks are 1.
        QTest::newRow("goal lowered today")
            << QList<HistoryDay>{Ago(2, 12, 480, 15), Ago(1, 12, 480, 15), Ago(0, 6, 480, 15)} << 5 << 1 << 1;
        // Each day meets only its own stored goal (16 of 15, 6 of 5, 21 of 20), so all three count
        // even though 6 is under today's 10.
        QTest::newRow("met under the old goal")
            << QList<HistoryDay>{Ago(3, 16, 480, 15), Ago(2, 6, 480, 5), Ago(1, 21, 480, 20)} << 10 << 3 << 3;
        // Records dated after Today are ignored, leaving only yesterday and today.
        QTest::newRow("days after today are not counted")
            << QList<HistoryDay>{Ago(1, 10), Ago(0, 10), Ago(-1, 10), Ago(-2, 10)} << 10 << 2 << 2;
    }
    void streaks()
    {
        QFETCH(QList<HistoryDay>, days);
        QFETCH(int, goal);
        QFETCH(int, current);
        QFETCH(int, best);
        const HistoryFigures f = ComputeHistoryFigures(days, Today, goal, HistorySpan::Days);
        QCOMPARE(f.currentStreak, current);
        QCOMPARE(f.bestStreak, best);
        // The text is built from the same two numbers, so it is checked against the expected
        // current and best.
        QCOMPARE(f.streakText, QStringLiteral("连续达标 %1 天，最长 %2 天").arg(current).arg(best));
    }

    void goalProgress_data()
    {
        QTest::addColumn<double>("restMinutes");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("met");
        QTest::addColumn<QString>("text");
        // With no rest the text reads 0 minutes; the 30 s row below shows that rest under a minute
        // is worded as less than 1 instead.
        QTest::newRow("nothing yet") << 0.0 << 10 << 0 << false << "今天已休息 0 分钟，目标 10 分钟";
        // 30 s of a 300 s goal gives 10 percent.
        QTest::newRow("under a minute") << 0.5 << 5 << 10 << false << "今天已休息 不到 1 分钟，目标 5 分钟";
        QTest::newRow("seven of ten") << 7.0 << 10 << 70 << false << "今天已休息 7 分钟，目标 10 分钟";
        // 899 s of 900 s is 99.9 percent, shown as 99: both the percent and the minutes in the
        // text are truncated, not rounded.
        QTest::newRow("a second short") << 14.99 << 15 << 99 << false << "今天已休息 14 分钟，目标 15 分钟";
        QTest::newRow("reached") << 20.0 << 20 << 100 << true << "今天已休息 20 分钟，目标 20 分钟，已达标";
        // The percent stops at 100 however far the rest goes past the goal.
        QTest::newRow("beyond") << 35.0 << 10 << 100 << true << "今天已休息 35 分钟，目标 10 分钟，已达标";
    }
    void goalProgress()
    {
        QFETCH(double, restMinutes);
        QFETCH(int, goal);
        QFETCH(int, percent);
        QFETCH(bool, met);
        QFETCH(QString, text);
        // The goal stored with today is an older one: today's setting counts.
        const HistoryFigures f = ComputeHistoryFigures({Ago(0, restMinutes, 480, 5)}, Today, goal, HistorySpan::Days);
        // The returned goal is the one passed in, not the 5 stored with today's record.
        QCOMPARE(f.goalMinutes, goal);
        QCOMPARE(f.goalPercent, percent);
        QCOMPARE(f.goalMet, met);
        QCOMPARE(f.todayText, text);
    }

    // Thirty days up to today, every one of them there, recorded or not.
    void days()
    {
        // Day 40 lies outside the 30-day window and must not appear; day 1 has run time but no
        // rest, so it is recorded with zero.
        const QList<HistoryDay> days{Ago(40, 30), Ago(29, 6, 120), Ago(3, 12, 60), Ago(1, 0, 300), Ago(0, 4.5, 90)};
        const HistoryFigures f = ComputeHistoryFigures(days, Today, 10, HistorySpan::Days);
        // Index 0 is 29 days ago and index 29 is today, so bars[26] is three days ago.
        QCOMPARE(f.bars.size(), 30);
        QCOMPARE(f.bars.first().first, Today.addDays(-29));
        QCOMPARE(f.bars.last().last, Today);
        // The year is written once, on the start date, when both ends fall in the same year; the
        // page across a new year below writes it on both.
        QCOMPARE(f.rangeText, QStringLiteral("2026年11月14日至12月13日"));
        for (const HistoryBar &b : f.bars)
            QCOMPARE(b.first, b.last);

        const HistoryBar &first = f.bars[0];
        QCOMPARE(first.restMinutes, 6.0);
        // Share of run time: 6 of 120 minutes is 5.0 percent.
        QCOMPARE(first.percent, 5.0);
        QCOMPARE(first.label, QStringLiteral("11/14"));
        QCOMPARE(first.detail, QStringLiteral("11月14日 周六：休息 6 分钟，占运行时间 5.0%，目标 10 分钟，未达标"));
        const HistoryBar &threeAgo = f.bars[26];
        QCOMPARE(threeAgo.percent, 20.0);
        QCOMPARE(threeAgo.detail,
                 QStringLiteral("12月10日 周四：休息 12 分钟，占运行时间 20.0%，目标 10 分钟，已达标"));
        const HistoryBar &empty = f.bars[27];
        QVERIFY(!empty.recorded);
        QCOMPARE(empty.restMinutes, 0.0);
        // Day 2 has no record, so its detail gives no minutes or goal.
        QCOMPARE(empty.detail, QStringLiteral("12月11日 周五：没有记录"));
        const HistoryBar &noRest = f.bars[28];
        QVERIFY(noRest.recorded);
        QCOMPARE(noRest.detail, QStringLiteral("12月12日 周六：休息 0 分钟，占运行时间 0.0%，目标 10 分钟，未达标"));
        const HistoryBar &today = f.bars[29];
        QCOMPARE(today.restMinutes, 4.5);
        QCOMPARE(today.percent, 5.0);
        QCOMPARE(today.label, QStringLiteral("12/13"));
        // 4.5 minutes is written as 4, truncated like today's text.
        QVERIFY(today.detail.startsWith(QStringLiteral("今天 12月13日 周日：休息 4 分钟")));
    }

    // Twelve weeks, Monday to Sunday, the last one holding today.
    void weeks()
    {
        // Mid-week, so the last bar starts on the Monday two days earlier and reaches past today
        // to Sunday.
        const QDate today(2026, 12, 16); // a Wednesday
        auto day = [&](int ago, double rest, double run) {
            return HistoryDay{today.addDays(-ago), qint64(run * 60), qint64(rest * 60), 10};
        };
        // This week holds days 0 to 2 (27 rest minutes of 400 run minutes); last week holds days 3
        // and 9 (60 of 460); day 90 falls before the first of the 12 weeks.
        const QList<HistoryDay> days{day(2, 10, 100), day(1, 5, 100), day(0, 12, 200),
                                     day(3, 40, 400), day(9, 20, 60), day(90, 1, 1)};
        const HistoryFigures f = ComputeHistoryFigures(days, today, 10, HistorySpan::Weeks);
        QCOMPARE(f.bars.size(), 12);
        for (const HistoryBar &b : f.bars) {
            QCOMPARE(b.first.dayOfWeek(), 1);
            QCOMPARE(b.first.daysTo(b.last), 6);
        }
        const HistoryBar &thisWeek = f.bars[11];
        QCOMPARE(thisWeek.first, QDate(2026, 12, 14));
        QCOMPARE(thisWeek.label, QStringLiteral("12/14"));
        QCOMPARE(thisWeek.restMinutes, 27.0);
        // 27 of 400 is 6.75 percent, written below to one decimal as 6.8.
        QCOMPARE(thisWeek.percent, 6.75);
        // The days so far: Monday to Wednesday.
        QCOMPARE(thisWeek.detail, QStringLiteral("本周 12月14日至12月20日：共休息 27 分钟，平均每天 9 分钟，"
                                                 "占运行时间 6.8%，2 天达标"));
        // Its average is 60 minutes over 7 days, 8.57, written as 8; only days 3 and 9 met the
        // goal of 10.
        const HistoryBar &lastWeek = f.bars[10];
        QCOMPARE(lastWeek.restMinutes, 60.0);
        QCOMPARE(lastWeek.detail, QStringLiteral("12月7日至12月13日：共休息 60 分钟，平均每天 8 分钟，"
                                                 "占运行时间 13.0%，2 天达标"));
        QVERIFY(!f.bars[0].recorded);
        // Eleven weeks before Monday 12/14 is Monday 9/28, the first bar.
        QCOMPARE(f.bars[0].first, QDate(2026, 9, 28));
        QCOMPARE(f.bars[0].detail, QStringLiteral("9月28日至10月4日：没有记录"));
    }

    // Twelve months, this one the last, across the turn of the year.
    void months()
    {
        // The 12 months run from March 2026 to February 2027, so the record of 2026-02-28 falls
        // outside them.
        const QDate today(2027, 2, 10);
        const QList<HistoryDay> days{
            HistoryDay{QDate(2027, 2, 1), 3600, 600, 10}, HistoryDay{QDate(2027, 2, 9), 3600, 300, 10},
            HistoryDay{QDate(2026, 12, 31), 7200, 1200, 10}, HistoryDay{QDate(2026, 2, 28), 100, 100, 10}};
        const HistoryFigures f = ComputeHistoryFigures(days, today, 10, HistorySpan::Months);
        QCOMPARE(f.bars.size(), 12);
        QStringList labels;
        for (const HistoryBar &b : f.bars)
            labels << b.label;
        QCOMPARE(labels,
                 (QStringList{"3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "1月", "2月"}));
        QCOMPARE(f.bars[0].first, QDate(2026, 3, 1));
        QCOMPARE(f.bars[9].last, QDate(2026, 12, 31));
        QCOMPARE(f.bars[9].restMinutes, 20.0);
        // February holds 600 + 300 s of rest, 15 minutes, over 7200 s of run time, 12.5 percent.
        QCOMPARE(f.bars[11].restMinutes, 15.0);
        QCOMPARE(f.bars[11].percent, 12.5);
        // The average is 15 minutes over the 10 days of February so far, 1.5, written as 1; only
        // 2/1 met its goal with 10 of 10.
        QCOMPARE(f.bars[11].detail,
                 QStringLiteral("2027年2月：共休息 15 分钟，平均每天 1 分钟，占运行时间 12.5%，1 天达标"));
        QVERIFY(!f.bars[10].recorded);
        QCOMPARE(f.rangeText, QStringLiteral("2026年3月至2027年2月"));
    }

    // In English the dates are written the English way, month names and
    // all, whatever the system's own language.
    void inEnglish()
    {
        // The figures are computed in English and Chinese is restored before any compare, since a
        // failed QCOMPARE returns from the slot and would leave English for later tests.
        QVERIFY(UseLanguage(Language::English));
        const HistoryFigures days =
            ComputeHistoryFigures({Ago(29, 6, 120), Ago(0, 12, 90)}, Today, 10, HistorySpan::Days);
        const HistoryFigures months = ComputeHistoryFigures({HistoryDay{QDate(2027, 2, 1), 3600, 600, 10}},
                                                            QDate(2027, 2, 10), 10, HistorySpan::Months);
        UseLanguage(Language::Chinese);
        // Same year at both ends, so the end date omits the year, as in Chinese.
        QCOMPARE(days.rangeText, QStringLiteral("Nov 14, 2026 to Dec 13"));
        QCOMPARE(days.bars.first().label, QStringLiteral("11/14"));
        QCOMPARE(days.bars.first().detail,
                 QStringLiteral("Nov 14 Sat: rested 6 min, 5.0% of run time, goal 10 min, not met"));
        QVERIFY(days.bars.last().detail.startsWith(QStringLiteral("Today, Dec 13 Sun: rested 12 min")));
        QCOMPARE(days.todayText, QStringLiteral("Rested 12 min today, goal 10 min, goal met"));
        QCOMPARE(months.bars.first().label, QStringLiteral("Mar"));
        QCOMPARE(months.bars.last().label, QStringLiteral("Feb"));
        QCOMPARE(months.bars.last().detail,
                 QStringLiteral("Feb 2027: rested 10 min, 1 min a day, 16.7% of run time, days at goal: 1"));
        QCOMPARE(months.rangeText, QStringLiteral("Mar 2026 to Feb 2027"));
    }

    // The share line has a point for each bar with a day of use in it, and
    // none where the computer was not used.
    void shareLinePoints_data()
    {
        QTest::addColumn<QList<HistoryDay>>("days");
        QTest::addColumn<HistorySpan>("span");
        QTest::addColumn<QList<int>>("points"); // bars from the last, going back: 1 a point, 0 none
        QTest::newRow("days: no record, none")
            << QList<HistoryDay>{Ago(2, 5), Ago(0, 5)} << HistorySpan::Days << QList<int>{1, 0, 1, 0};
        QTest::newRow("days: a record of no rest is a point at 0 %")
            << QList<HistoryDay>{Ago(1, 0, 30)} << HistorySpan::Days << QList<int>{0, 1, 0};
        QTest::newRow("days: under a minute of run time, none")
            << QList<HistoryDay>{Ago(1, 0, 0.9), Ago(0, 0, 1)} << HistorySpan::Days << QList<int>{1, 0};
        QTest::newRow("weeks: one day of use is enough")
            << QList<HistoryDay>{Ago(8, 0, 0.5), Ago(9, 1, 20), Ago(14, 0, 0.1)} << HistorySpan::Weeks
            << QList<int>{0, 1, 0};
        QTest::newRow("months: nothing this month")
            << QList<HistoryDay>{Ago(20, 3)} << HistorySpan::Months << QList<int>{0, 1, 0};
    }
    void shareLinePoints()
    {
        QFETCH(QList<HistoryDay>, days);
        QFETCH(HistorySpan, span);
        QFETCH(QList<int>, points);
        const HistoryFigures f = ComputeHistoryFigures(days, Today, 10, span);
        QList<int> shown;
        // Walks back from the last bar over as many bars as the row lists, in the same order as
        // points.
        for (qsizetype i = f.bars.size() - 1; i >= f.bars.size() - points.size(); --i)
            shown << (f.bars[i].used ? 1 : 0);
        QCOMPARE(shown, points);
        for (const HistoryBar &b : f.bars) {
            // A bar without use shows 0 percent whatever its rest.
            if (!b.used)
                QCOMPARE(b.percent, 0.0);
        }
    }

    // Earlier pages: the bars before the ones shown, today's figures and the
    // streaks unchanged, and whether the history goes back further still.
    void pages_data()
    {
        QTest::addColumn<HistorySpan>("span");
        QTest::addColumn<int>("page");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("restBar"); // the bar holding the day 40 days ago, or -1
        // Page 0 is the current window; each higher page steps back one whole window of bars.
        QTest::newRow("days, now") << HistorySpan::Days << 0 << QDate(2026, 11, 14) << Today << true
                                   << "2026年11月14日至12月13日" << -1;
        QTest::newRow("days, the 30 before") << HistorySpan::Days << 1 << QDate(2026, 10, 15)
                                             << QDate(2026, 11, 13) << true << "2026年10月15日至11月13日" << 19;
        QTest::newRow("days, across a new year") << HistorySpan::Days << 11 << QDate(2025, 12, 19)
                                                 << QDate(2026, 1, 17) << true << "2025年12月19日至2026年1月17日"
                                                 << -1;
        QTest::newRow("weeks, the 12 before") << HistorySpan::Weeks << 1 << QDate(2026, 6, 29)
                                              << QDate(2026, 9, 20) << true << "2026年6月29日起的 12 周" << -1;
        // Page 7 starts after 2024-12-24, so earlier history remains; page 8 starts before it, so
        // there is none.
        QTest::newRow("weeks, one before the earliest") << HistorySpan::Weeks << 7 << QDate(2025, 2, 10)
                                                        << QDate(2025, 5, 4) << true << "2025年2月10日起的 12 周" << -1;
        QTest::newRow("weeks, the earliest") << HistorySpan::Weeks << 8 << QDate(2024, 11, 18)
                                             << QDate(2025, 2, 9) << false << "2024年11月18日起的 12 周" << -1;
        // With Today in December, page 0 of months is all of 2026, and page 1 is all of 2025.
        QTest::newRow("months, the year before") << HistorySpan::Months << 1 << QDate(2025, 1, 1)
                                                 << QDate(2025, 12, 31) << true << "2025年1月至2025年12月" << -1;
        QTest::newRow("months, two years before") << HistorySpan::Months << 2 << QDate(2024, 1, 1)
                                                  << QDate(2024, 12, 31) << false << "2024年1月至2024年12月" << -1;
    }
    void pages()
    {
        QFETCH(HistorySpan, span);
        QFETCH(int, page);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, earlier);
        QFETCH(QString, range);
        QFETCH(int, restBar);
        // A history since Christmas Eve 2024.
        const QList<HistoryDay> days{HistoryDay{QDate(2024, 12, 24), 3600, 600, 10}, Ago(40, 25), Ago(1, 12),
                                     Ago(0, 11)};
        // One history serves every row; only the span and page change.
        const HistoryFigures f = ComputeHistoryFigures(days, Today, 10, span, page);
        QCOMPARE(f.page, page);
        QCOMPARE(f.bars.first().first, first);
        QCOMPARE(f.bars.last().last, last);
        QCOMPARE(f.hasEarlier, earlier);
        QCOMPARE(f.rangeText, range);
        if (restBar >= 0) {
            QCOMPARE(f.bars[restBar].first, Today.addDays(-40));
            QCOMPARE(f.bars[restBar].restMinutes, 25.0);
        }
        // Consecutive bars leave no gap and no overlap.
        for (qsizetype i = 1; i < f.bars.size(); ++i)
            QCOMPARE(f.bars[i - 1].last.addDays(1), f.bars[i].first);
        // Today's figures are the same on every page; no bar is today's.
        QCOMPARE(f.todayRestSeconds, 11 * 60);
        // Every day of use met its goal: the streak reaches back to the first.
        QCOMPARE(f.currentStreak, 4);
        QVERIFY(f.goalMet);
        if (page > 0) {
            for (const HistoryBar &b : f.bars)
                QVERIFY2(!b.detail.startsWith(QStringLiteral("今天")) && !b.detail.startsWith(QStringLiteral("本周")),
                         qPrintable(b.detail));
        }
    }

    // Micro-rests are counted by bar and for today, apart from the chart
    // minutes, which they leave as they are.
    void microRests()
    {
        // Ago's zeros for the last two fields are replaced by the micro-rest counts set below.
        HistoryDay yesterday = Ago(1, 12);
        yesterday.microTaken = 5;
        yesterday.microSkipped = 2;
        HistoryDay today = Ago(0, 4);
        today.microTaken = 3;
        HistoryDay weekAgo = Ago(7, 0);
        weekAgo.microSkipped = 1;
        const QList<HistoryDay> days{weekAgo, yesterday, today};
        const HistoryFigures f = ComputeHistoryFigures(days, Today, 10, HistorySpan::Days);
        QCOMPARE(f.todayMicroTaken, 3);
        QCOMPARE(f.todayMicroSkipped, 0);
        // With none skipped today, the text gives only the taken count.
        QCOMPARE(f.microText, QStringLiteral("今天远眺 3 次"));
        QCOMPARE(f.todayRestSeconds, 4 * 60);
        // DayBars - 1 is today, so DayBars - 2 is yesterday and DayBars - 3 is the day before.
        const HistoryBar &y = f.bars[DayBars - 2];
        QCOMPARE(y.microTaken, 5);
        QCOMPARE(y.microSkipped, 2);
        // The micro-rests do not change the rest minutes, which stay at 12.
        QCOMPARE(y.restMinutes, 12.0);
        QVERIFY2(y.detail.endsWith(QStringLiteral("；远眺 5 次，跳过 2 次")), qPrintable(y.detail));
        QVERIFY2(!f.bars[DayBars - 3].detail.contains(QStringLiteral("远眺")), qPrintable(f.bars[DayBars - 3].detail));
        // A week sums its days; a day without micro-rests says nothing of them.
        const HistoryFigures w = ComputeHistoryFigures(days, Today, 10, HistorySpan::Weeks);
        // Today is Sunday, so today and yesterday share the last week, while the record from seven
        // days ago falls into the week before.
        QCOMPARE(w.bars.last().microTaken, 3 + 5);
        QCOMPARE(w.bars.last().microSkipped, 2);
        QCOMPARE(w.bars[WeekBars - 2].microSkipped, 1);
        // No micro-rests today gives an empty text rather than a count of zero.
        QVERIFY(ComputeHistoryFigures({Ago(0, 4)}, Today, 10, HistorySpan::Days).microText.isEmpty());
    }
};

// Runs the tests under a core application without a GUI; the moc include after it is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHistoryFigures)
#include "tst_historyfigures.moc"
