/*
 * Tests the DateText helpers. ParseDateTime turns several written date and time forms into an
 * optional local QDateTime and rejects malformed text. DateTimeText writes the stored form that
 * ParseDateTime reads back. DaysBetween and SecondsBetween count boundaries crossed, and the
 * Format and To functions turn numbers and booleans into text and back. Most checks are data
 * driven: each _data slot fills rows that the slot of the same name fetches and checks.
 */
#include "platform/datetext.h"

#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace DateText;

class TestDateText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QDateTime values built from a date and time alone are in local time, so the plain forms are
    // expected on the machine's own clock.
    void parseForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime noon(QDate(2026, 3, 7), QTime(14, 5, 9));
        QTest::newRow("stored form") << "2026/3/7 14:05:09" << noon;
        QTest::newRow("stored form, one-digit hour")
            << "2026/3/7 4:05:09" << QDateTime(QDate(2026, 3, 7), QTime(4, 5, 9));
        QTest::newRow("without seconds") << "2026/3/7 14:05" << QDateTime(QDate(2026, 3, 7), QTime(14, 5));
        QTest::newRow("date alone") << "2026/3/7" << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
        QTest::newRow("iso date") << "2026-03-07" << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
        QTest::newRow("iso date-time") << "2026-03-07T14:05:09" << noon;
        // Blanks before and after the text are ignored.
        QTest::newRow("blanks around") << "  2026/3/7 14:05:09 " << noon;

        // Zoned times are the same instant on the local clock. The expected
        // values are built in the zone itself, so they hold on any machine.
        const QDate day(2026, 12, 13);
        const QTime time(14, 5, 9);
        // QDateTime equality compares instants, so a value built in the fixed-offset zone equals
        // the parsed local result that shows the same moment.
        const auto in = [&](int offsetSeconds) { return QDateTime(day, time, QTimeZone(offsetSeconds)); };
        QTest::newRow("zone Z") << "2026-12-13T14:05:09Z" << in(0);
        QTest::newRow("zone +08:00") << "2026-12-13T14:05:09+08:00" << in(8 * 3600);
        QTest::newRow("zone +0800") << "2026-12-13T14:05:09+0800" << in(8 * 3600);
        QTest::newRow("zone +08") << "2026-12-13T14:05:09+08" << in(8 * 3600);
        QTest::newRow("zone -05:00") << "2026-12-13T14:05:09-05:00" << in(-5 * 3600);
        // The offset is taken as hours and minutes, so +05:45 is 5 * 3600 + 45 * 60 = 20700
        // seconds.
        QTest::newRow("zone +05:45") << "2026-12-13T14:05:09+05:45" << in(5 * 3600 + 45 * 60);
        // +14:00 is the largest offset accepted; +14:01 is among the rejects.
        QTest::newRow("zone +14:00, the largest") << "2026-12-13T14:05:09+14:00" << in(14 * 3600);
        QTest::newRow("zone -12:00") << "2026-12-13T14:05:09-12:00" << in(-12 * 3600);
        // The expected time has no milliseconds, so a fraction after the seconds is parsed and
        // dropped.
        QTest::newRow("zone after fraction") << "2026-12-13T14:05:09.250Z" << in(0);
        QTest::newRow("zone without seconds")
            << "2026-12-13T14:05+01:00" << QDateTime(day, QTime(14, 5), QTimeZone(3600));
        QTest::newRow("zone on the stored form") << "2026/12/13 14:05:09Z" << in(0);
        QTest::newRow("zone moves the date")
            << "2026-12-31T23:30:00-14:00" << QDateTime(QDate(2026, 12, 31), QTime(23, 30), QTimeZone(-14 * 3600));

        // The basic forms use exactly eight date digits and an optional 'T' with two-digit hour
        // and minute fields, with seconds optional.
        QTest::newRow("basic date") << "20261213" << QDateTime(day, QTime(0, 0));
        QTest::newRow("basic date-time") << "20261213T140509" << QDateTime(day, time);
        QTest::newRow("basic, no seconds") << "20261213T1405" << QDateTime(day, QTime(14, 5));
        QTest::newRow("basic, fraction") << "20261213T140509.5" << QDateTime(day, time);
        QTest::newRow("basic, zone Z") << "20261213T140509Z" << in(0);
        QTest::newRow("basic, zone +0800") << "20261213T140509+0800" << in(8 * 3600);
        QTest::newRow("basic, zone -05:00") << "20261213T140509-05:00" << in(-5 * 3600);
        QTest::newRow("basic, blanks around") << " 20261213T140509 " << QDateTime(day, time);
    }
    void parseForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto t = ParseDateTime(text);
        QVERIFY(t.has_value());
        QCOMPARE(*t, expected);
        // The zone is always converted away: every result is in local time whatever offset the
        // text carried.
        QCOMPARE(t->timeSpec(), Qt::LocalTime);
        // Comparing epoch seconds checks the instant separately from QDateTime equality.
        QCOMPARE(t->toUTC().toSecsSinceEpoch(), expected.toUTC().toSecsSinceEpoch());
    }

    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "yesterday";
        QTest::newRow("month 13") << "2026/13/1";
        QTest::newRow("31 February") << "2026/2/31";
        QTest::newRow("hour 25") << "2026/2/1 25:00:00";
        QTest::newRow("trailing text") << "2026/2/1 x";

        QTest::newRow("zone on a date alone") << "2026-12-13Z";
        QTest::newRow("text after Z") << "2026-12-13T14:05:09Zx";
        QTest::newRow("second zone") << "2026-12-13T14:05:09Z+01:00";
        QTest::newRow("blank then zone text") << "2026-12-13T14:05:09Z abc";
        // An offset must be two digits, four digits, or two digits with colon and two more.
        QTest::newRow("offset one digit") << "2026-12-13T14:05:09+8";
        QTest::newRow("offset three digits") << "2026-12-13T14:05:09+080";
        QTest::newRow("offset five digits") << "2026-12-13T14:05:09+08000";
        QTest::newRow("offset minutes one digit") << "2026-12-13T14:05:09+08:0";
        QTest::newRow("offset text after") << "2026-12-13T14:05:09+08:00x";
        QTest::newRow("offset 60 minutes") << "2026-12-13T14:05:09+08:60";
        QTest::newRow("offset past 14 hours") << "2026-12-13T14:05:09+14:01";
        QTest::newRow("offset 15 hours") << "2026-12-13T14:05:09-1500";
        QTest::newRow("offset 99 hours") << "2026-12-13T14:05:09+99:00";
        QTest::newRow("sign alone") << "2026-12-13T14:05:09+";
        // Only an upper-case Z is accepted as the UTC mark.
        QTest::newRow("lower-case z") << "2026-12-13T14:05:09z";
        // Hour 24 is refused even with a zone.
        QTest::newRow("hour 24 with zone") << "2026-12-13T24:00:00Z";
        QTest::newRow("basic, month 13") << "20261313";
        QTest::newRow("basic, 30 February") << "20260230";
        QTest::newRow("basic, seven digits") << "2026121";
        QTest::newRow("basic, nine digits") << "202612131";
        QTest::newRow("basic, blank before time") << "20261213 140509";
        QTest::newRow("basic, one-digit hour") << "20261213T14059";
        QTest::newRow("basic, hour only") << "20261213T14";
        QTest::newRow("basic, minute 60") << "20261213T146000";
        QTest::newRow("basic, text after") << "20261213T140509Q";
        QTest::newRow("basic, zone on the date") << "20261213Z";
        // The stored form needs a colon between hour and minute, unlike the basic form.
        QTest::newRow("time without colon") << "2026/3/7 1405";
        QTest::newRow("five-digit year") << "20261/3/7";
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        QVERIFY(!ParseDateTime(text).has_value());
    }

    // The stored form pads neither month, day nor hour, but always pads minutes and seconds to two
    // digits, as in "2027/1/2 3:04:05". Parsing it gives back the same value.
    void roundTrip()
    {
        const QDateTime t(QDate(2026, 12, 31), QTime(23, 59, 58));
        QCOMPARE(DateTimeText(t), QStringLiteral("2026/12/31 23:59:58"));
        QCOMPARE(*ParseDateTime(DateTimeText(t)), t);
        const QDateTime early(QDate(2027, 1, 2), QTime(3, 4, 5));
        QCOMPARE(DateTimeText(early), QStringLiteral("2027/1/2 3:04:05"));
        QCOMPARE(*ParseDateTime(DateTimeText(early)), early);
    }

    // DaysBetween counts midnights crossed, not whole days, so 23:59 to 00:01 the next day is 1
    // although only two minutes pass. Swapping the arguments flips the sign.
    void countsBoundaries()
    {
        const QDateTime late(QDate(2026, 5, 1), QTime(23, 59, 0));
        const QDateTime early(QDate(2026, 5, 2), QTime(0, 1, 0));
        QCOMPARE(DaysBetween(late, early), qint64(1));
        QCOMPARE(DaysBetween(early, late), qint64(-1));
        QCOMPARE(DaysBetween(early, early.addSecs(3600)), qint64(0));
        QCOMPARE(SecondsBetween(late, early), qint64(120));
        QCOMPARE(SecondsBetween(early, late), qint64(-120));
        // Part seconds do not count: only boundaries passed.
        const QDateTime a(QDate(2026, 5, 1), QTime(10, 0, 0, 900));
        const QDateTime b(QDate(2026, 5, 1), QTime(10, 0, 1, 100));
        // Only 200 ms pass, but one whole-second boundary is crossed, so the count is 1.
        QCOMPARE(SecondsBetween(a, b), qint64(1));
    }

    void formats()
    {
        // FormatHms uses the absolute value and wraps at one day: -1 shows as 00:00:01, and 86400
        // + 61 shows as 00:01:01.
        QCOMPARE(FormatHms(300), QStringLiteral("00:05:00"));
        QCOMPARE(FormatHms(-1), QStringLiteral("00:00:01"));
        // 32766 = 9 * 3600 + 6 * 60 + 6, giving 09:06:06.
        QCOMPARE(FormatHms(32766), QStringLiteral("09:06:06"));
        QCOMPARE(FormatHms(86400 + 61), QStringLiteral("00:01:01"));
        QCOMPARE(FormatHms(-86400 - 61), QStringLiteral("00:01:01"));
        // 9223372036854775807 = 106751991167300 * 86400 + 55807 (15:30:07);
        // the smallest value is one further from zero.
        QCOMPARE(FormatHms(std::numeric_limits<qint64>::max()), QStringLiteral("15:30:07"));
        QCOMPARE(FormatHms(std::numeric_limits<qint64>::min()), QStringLiteral("15:30:08"));
        const QDateTime t(QDate(2026, 1, 1), QTime(7, 3, 0));
        QCOMPARE(FormatHm(t), QStringLiteral("07:03"));
        QCOMPARE(FormatHmBlank(t), QStringLiteral("07 03"));
        // FormatOneDecimal always shows one decimal place and rounds 0.25 up to 0.3. A carry can
        // add a digit, as 99.96 becomes 100.0.
        QCOMPARE(FormatOneDecimal(21.428571), QStringLiteral("21.4"));
        QCOMPARE(FormatOneDecimal(7.46), QStringLiteral("7.5"));
        QCOMPARE(FormatOneDecimal(42), QStringLiteral("42.0"));
        QCOMPARE(FormatOneDecimal(0.25), QStringLiteral("0.3"));
        QCOMPARE(FormatOneDecimal(99.96), QStringLiteral("100.0"));
        QCOMPARE(FormatOneDecimal(0), QStringLiteral("0.0"));
        // DoubleText keeps 15 significant digits and drops trailing zeros, so 42 gives "42".
        // Reading back 1/3 gives the 15-digit value, not 1/3 itself.
        QCOMPARE(DoubleText(900.0 / 4200.0 * 100.0), QStringLiteral("21.4285714285714"));
        QCOMPARE(DoubleText(42), QStringLiteral("42"));
        QCOMPARE(*ToDouble(DoubleText(1.0 / 3.0)), 0.333333333333333);
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        // INT_MIN marks an expected failure, except for the row whose text is INT_MIN itself; the
        // check below tells the two apart by the text.
        QTest::addColumn<int>("asInt");  // INT_MIN: fails
        QTest::addColumn<int>("asBool"); // -1 fails, 0 false, 1 true
        QTest::newRow("True") << "True" << INT_MIN << 1;
        QTest::newRow("true") << "true" << INT_MIN << 1;
        QTest::newRow("FALSE") << "FALSE" << INT_MIN << 0;
        // ToBool reads any nonzero number as true and words case-insensitively, so "-1" and
        // "FALSE" both convert.
        QTest::newRow("-1") << "-1" << -1 << 1;
        QTest::newRow("1") << "1" << 1 << 1;
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("blanks") << " 15 " << 15 << 1;
        // Fractions round half to even: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even down") << "2.5" << 2 << 1;
        QTest::newRow("half to even up") << "3.5" << 4 << 1;
        QTest::newRow("empty") << "" << INT_MIN << -1;
        QTest::newRow("word") << "five" << INT_MIN << -1;
        // A value past the int range fails as an int yet still converts to true as a bool.
        QTest::newRow("too large") << "2147483648" << INT_MIN << 1;
        QTest::newRow("smallest") << "-2147483648" << INT_MIN + 0 << 1;
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(int, asInt);
        QFETCH(int, asBool);
        const auto i = ToInt32(text);
        if (asInt == INT_MIN && text != QLatin1String("-2147483648"))
            QVERIFY(!i.has_value());
        else
            QCOMPARE(*i, asInt);
        const auto b = ToBool(text);
        if (asBool < 0)
            QVERIFY(!b.has_value());
        else
            QCOMPARE(*b, asBool == 1);
        // BoolText is checked in every row and writes capitalised words that ToBool also accepts.
        QCOMPARE(BoolText(true), QStringLiteral("True"));
        QCOMPARE(BoolText(false), QStringLiteral("False"));
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
