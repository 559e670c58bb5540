// The system's word of a clock set, from the real kernel: a wall-clock timer
// cancelled as the clock is set (the same cancel comes as the machine
// resumes from a suspend, which cannot be done here). The clock is set to the
// time it reads, a step of microseconds back, which needs the right to set
// it (root); without that the test says it skips.

#include "platform/clockchanges.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// The wall clock set to what it reads; false with the reason when refused.
bool SetClockToItself(QByteArray *why)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) == 0)
        return true;
    *why = std::strerror(errno);
    return false;
}

} // namespace

class TestClockChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toldOfEachClockSet()
    {
        const std::unique_ptr<ClockChanges> changes = MakeSystemClockChanges();
        int told = 0;
        QVERIFY(changes->watch([&told] { ++told; }));
        // Nothing happens while the clock runs on.
        QTest::qWait(300);
        QCOMPARE(told, 0);
        QByteArray why;
        if (!SetClockToItself(&why))
            QSKIP(qPrintable(QStringLiteral("the clock cannot be set here (%1)").arg(QString::fromLocal8Bit(why))));
        QTRY_COMPARE(told, 1);
        // Set again for the next: each set is told once.
        QTest::qWait(100);
        QCOMPARE(told, 1);
        QVERIFY(SetClockToItself(&why));
        QTRY_COMPARE(told, 2);
        // A later watch replaces the one told; none tells nobody.
        int other = 0;
        QVERIFY(changes->watch([&other] { ++other; }));
        QVERIFY(SetClockToItself(&why));
        QTRY_COMPARE(other, 1);
        QVERIFY(changes->watch({}));
        QVERIFY(SetClockToItself(&why));
        QTest::qWait(300);
        QCOMPARE(told, 2);
        QCOMPARE(other, 1);
    }
};

QTEST_GUILESS_MAIN(TestClockChanges)
#include "tst_clockchanges.moc"
