#include "support/testfolder.h"
#include "support/windowedprogram.h"
#include "ui/microrestform.h"
#include "ui/startboxform.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <QTimer>

// The micro-rest prompt on Qt's offscreen platform: shown without taking
// the keyboard where the reminder pop-up sits, its countdown, its ends; and
// the real controller and windows through twenty minutes of work.
namespace {

bool Destroyed(const QPointer<microrestform> &form)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

void ClickLink(QLabel *label)
{
    // What a click on the link does: the label's own signal.
    emit label->linkActivated(QStringLiteral("#"));
}

void Hover(QWidget *w, bool enter, std::optional<QPoint> global = std::nullopt)
{
    if (enter) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), global ? QPointF(*global) : w->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
}

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));

// The real windows and controller, a history in memory, a manual clock and
// a desktop where the user types all along.
struct Program : WindowedProgram
{
    Program()
        : WindowedProgram({.basec = "delay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n"
                                    "micromin=20\r\nmicrosec=20\r\n",
                           .start = Start,
                           .desktop = true})
    {
        recorder->programStarted();
    }
    // One heartbeat, driven by hand: the window's own one-second timer is
    // stopped so the manual clock alone moves time.
    void tick()
    {
        clock.advance(1);
        activity.input();
        controller->tick();
    }
};

} // namespace

class TestMicroRestForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Another window has the keyboard; the prompt must not take it.
        m_other = std::make_unique<QWidget>();
        m_other->setWindowTitle(QStringLiteral("another program"));
        m_other->resize(200, 100);
        m_other->show();
        m_other->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_other.get());
    }
    void cleanup() { m_other.reset(); }

    void shownWithoutActivation()
    {
        QPointer<microrestform> form = new microrestform(20);
        form->showPrompt();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        // Bottom right of the primary screen, where the pop-up sits.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(form->frameGeometry().bottomRight(), QPoint(screen.right() - 5, screen.bottom() - 36));
        QCOMPARE(form->labText->text(), QStringLiteral("看向远处 20 秒"));
        QCOMPARE(form->labLeft->text(), QStringLiteral("20"));
        // Faded in.
        QTRY_COMPARE(form->windowOpacity(), 1.0);
        // Whether the window system leaves the keyboard where it was: the
        // offscreen platform activates every window it shows, so this part
        // is checked on a real X server with a window manager (e2e_micro).
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            delete form;
            QSKIP("the offscreen platform activates every window it shows");
        }
        QTest::qWait(300);
        QCOMPARE(QApplication::activeWindow(), m_other.get());
        delete form;
    }

    // A prompt that comes under a pointer left resting there holds
    // nothing: it counts down and ends; a move onto it holds it.
    void restingPointerHoldsNothing()
    {
        QPointer<microrestform> form = new microrestform(20);
        QSignalSpy taken(form.data(), &microrestform::taken);
        form->showPrompt();
        form->Tim->stop();
        const QPoint resting = QCursor::pos();
        Hover(form, true, resting);
        QVERIFY(!form->held());
        for (int i = 0; i < 5; ++i)
            form->tick();
        QCOMPARE(form->secondsLeft(), 15);
        Hover(form, false);
        Hover(form, true, resting + QPoint(3, 0));
        QVERIFY(form->held());
        form->tick();
        QCOMPARE(form->secondsLeft(), 15);
        Hover(form, false);
        for (int i = 0; i < 15; ++i)
            form->tick();
        QCOMPARE(taken.count(), 1);
    }

    // Twenty seconds down, then it says taken once and closes by itself;
    // the pointer over it holds the count.
    void countsDownAndCloses()
    {
        QPointer<microrestform> form = new microrestform(20);
        QSignalSpy taken(form.data(), &microrestform::taken);
        QSignalSpy skipped(form.data(), &microrestform::skipped);
        form->showPrompt();
        QVERIFY(form->Tim->isActive());
        QCOMPARE(form->Tim->interval(), 1000);
        form->Tim->stop(); // the test ticks
        for (int i = 0; i < 5; ++i)
            form->tick();
        QCOMPARE(form->secondsLeft(), 15);
        QCOMPARE(form->labLeft->text(), QStringLiteral("15"));
        Hover(form, true);
        QVERIFY(form->held());
        for (int i = 0; i < 30; ++i)
            form->tick();
        QCOMPARE(form->secondsLeft(), 15);
        QCOMPARE(taken.count(), 0);
        Hover(form, false);
        for (int i = 0; i < 14; ++i)
            form->tick();
        QCOMPARE(form->secondsLeft(), 1);
        QCOMPARE(taken.count(), 0);
        form->tick();
        QCOMPARE(taken.count(), 1);
        form->tick();
        QCOMPARE(taken.count(), 1);
        QVERIFY(form->isVisible()); // fading out
        QTRY_VERIFY(Destroyed(form));
        QCOMPARE(skipped.count(), 0);
    }

    // By the pointer, or from the keyboard once the user has clicked into
    // the prompt: Tab to a link and Enter, or Escape for 跳过.
    void links_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QList<int>>("keys"); // none: a click on the link
        QTest::newRow("跳过") << true << QList<int>{};
        QTest::newRow("全屏远眺") << false << QList<int>{};
        QTest::newRow("Tab, Enter") << true << QList<int>{Qt::Key_Tab, Qt::Key_Return};
        QTest::newRow("Tab, Tab, Enter") << false << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return};
        QTest::newRow("Escape") << true << QList<int>{Qt::Key_Escape};
        QTest::newRow("Tab, Tab, Escape") << true << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Escape};
    }
    void links()
    {
        QFETCH(bool, skip);
        QFETCH(QList<int>, keys);
        QPointer<microrestform> form = new microrestform(30);
        QSignalSpy taken(form.data(), &microrestform::taken);
        QSignalSpy skipped(form.data(), &microrestform::skipped);
        QSignalSpy chart(form.data(), &microrestform::chartRequested);
        form->showPrompt();
        QCOMPARE(form->labText->text(), QStringLiteral("看向远处 30 秒"));
        if (keys.isEmpty()) {
            ClickLink(skip ? form->labSkip : form->labChartRun);
        } else {
            // The user's click into it gives it the keyboard.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            for (int key : keys) {
                QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : form.data();
                QTest::keyClick(to, Qt::Key(key));
            }
        }
        QCOMPARE(skipped.count(), skip ? 1 : 0);
        QCOMPARE(chart.count(), skip ? 0 : 1);
        QVERIFY(!form->Tim->isActive());
        // Nothing more from it after its end.
        ClickLink(form->labSkip);
        for (int i = 0; i < 40; ++i)
            form->tick();
        QCOMPARE(skipped.count() + chart.count() + taken.count(), 1);
        QTRY_VERIFY(Destroyed(form));
    }

    // Closed from outside before any end (the window manager): declined,
    // so the program counts again rather than waiting for an end.
    void closedFromOutside()
    {
        QPointer<microrestform> form = new microrestform(20);
        QSignalSpy skipped(form.data(), &microrestform::skipped);
        form->showPrompt();
        QVERIFY(form->close());
        QCOMPARE(skipped.count(), 1);
        QVERIFY(Destroyed(form));
    }

    // Closed by the program: no end is reported.
    void dismissTellsNothing()
    {
        QPointer<microrestform> form = new microrestform(20);
        QSignalSpy taken(form.data(), &microrestform::taken);
        QSignalSpy skipped(form.data(), &microrestform::skipped);
        form->showPrompt();
        form->dismiss();
        QVERIFY(Destroyed(form));
        QCOMPARE(taken.count() + skipped.count(), 0);
    }

    // The real controller and windows, twenty minutes of work on the manual
    // clock: the prompt comes without taking the keyboard, counts down,
    // closes, and the history counts a micro-rest taken today.
    void twentyMinutesOfWork()
    {
        Program p;
        p.controller->Load(true); // in the tray, as at log-in
        p.windows->setHeartbeat(false);
        for (int i = 0; i < 20 * 60; ++i)
            p.tick();
        QVERIFY(!p.windows->microRestPrompt());
        p.tick();
        QPointer<microrestform> form = p.windows->microRestPrompt();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!p.windows->reminderPopup());
        form->Tim->stop();
        for (int i = 0; i < 20; ++i) {
            p.tick();
            form->tick();
        }
        QTRY_VERIFY(Destroyed(form));
        QVERIFY(!p.controller->rests().microRestShown());
        const QList<HistoryDay> days = p.store->days();
        QCOMPARE(days.size(), 1);
        QCOMPARE(days[0].microTaken, 1);
        QCOMPARE(days[0].microSkipped, 0);
        QCOMPARE(p.recorder->figures(HistorySpan::Days).todayMicroTaken, 1);
        // Counted again from the prompt's end.
        QCOMPARE(p.controller->rests().microRest().elapsed(), 0);
        p.controller->Exit();
    }

    // 全屏远眺 on the real prompt starts a countdown chart run of the
    // prompt's length, not of the settings' countdown.
    void chartFromThePrompt()
    {
        Program p;
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        for (int i = 0; i <= 20 * 60; ++i)
            p.tick();
        QPointer<microrestform> form = p.windows->microRestPrompt();
        QVERIFY(form);
        ClickLink(form->labChartRun);
        QVERIFY(p.state.ChartShowing);
        QCOMPARE(p.state.ChartSeconds, 20);
        QTRY_VERIFY(Destroyed(form));
        p.controller->Exit();
    }

private:
    std::unique_ptr<QWidget> m_other;
};

QTEST_MAIN(TestMicroRestForm)
#include "tst_microrestform.moc"
