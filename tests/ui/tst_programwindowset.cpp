#include "logic/remind/restscheduler.h"
#include "support/fakenotifications.h"
#include "support/windowedprogram.h"
#include "ui/remindwarningform.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"
#include "ui/traymodule.h"

#include <QApplication>
#include <qpa/qwindowsysteminterface.h>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// How the real windows reach a user who works in another program, on Qt's
// offscreen platform where no window of the test's has the keyboard: a
// reminder brings the main window forward without the keyboard; where no
// window of the program's can come forward (Wayland), the reminder and the
// micro-rest come as the desktop's notifications (a fake) whose choices
// reach the real controller; a micro-rest prompt is counted only if it was
// on the screen for most of its length.
namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));

// The desktop's notifications, made before the windows that use them.
struct WithNotifications
{
    FakeNotifications notices;
};

// The real windows and controller, a history in memory, a manual clock, a
// user who types all along, and the desktop's notifications.
struct Program : WithNotifications, WindowedProgram
{
    enum MicroRests { NoMicroRests, MicroRestsOn };
    explicit Program(WindowReach reach, MicroRests micro = MicroRestsOn, const QByteArray &more = {})
        : WindowedProgram({.basec = "delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n"
                                    "microsec=20\r\nmicromin="
                                        + QByteArray(micro == MicroRestsOn ? "20" : "0") + "\r\n" + more,
                           .start = Start,
                           .desktop = true,
                           .notifications = &notices,
                           .reach = reach})
    {
        recorder->programStarted();
    }
    ~Program() { controller->Exit(); }

    // Seconds of work on the manual clock, the windows' own timer stopped.
    void work(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1);
            activity.input();
            controller->tick();
        }
    }
    mainform &main() const { return windows->main(); }
    HistoryDay today()
    {
        const QList<HistoryDay> days = store->days();
        return days.isEmpty() ? HistoryDay{} : days.first();
    }
};

const WindowReach X11{.comeForward = true, .cornerWindows = true};
const WindowReach Wayland{.comeForward = false, .cornerWindows = false};

QStringList Keys(const QList<DesktopNotifications::Action> &actions)
{
    QStringList keys;
    for (const auto &action : actions)
        keys << action.key;
    return keys;
}

QStringList Labels(const QList<DesktopNotifications::Action> &actions)
{
    QStringList labels;
    for (const auto &action : actions)
        labels << action.label;
    return labels;
}

// Another program takes the keyboard from the test's windows.
void OtherProgramTakesTheKeyboard()
{
    QWindowSystemInterface::handleWindowActivated(nullptr);
    QCoreApplication::processEvents();
}

bool Destroyed(const QPointer<microrestform> &form)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

} // namespace

class TestProgramWindowSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:

    // The main window is open behind another program; a reminder brings it
    // forward with 倒计时模式 focused for when the user comes to it, but the
    // keyboard stays with the other program. Asked for by the user (a
    // second start), it takes the keyboard.
    void reminderLeavesTheKeyboard_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::newRow("open behind") << false;
        QTest::newRow("minimized") << true;
    }
    void reminderLeavesTheKeyboard()
    {
        QFETCH(bool, minimized);
        Program p(X11, Program::NoMicroRests);
        p.controller->Load(false);
        p.windows->setHeartbeat(false);
        QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
        if (minimized)
            p.main().showMinimized();
        p.main().focusControl(false);
        OtherProgramTakesTheKeyboard();
        QVERIFY(!QApplication::activeWindow());
        for (int i = 0; i < 3700 && p.main().focusWidget() != p.main().comStart; ++i)
            p.work(1);
        QCOMPARE(p.main().focusWidget(), p.main().comStart);
        QVERIFY(p.main().isVisible());
        QVERIFY(!p.main().isMinimized());
        QCOMPARE(p.main().focusWidget(), p.main().comStart);
        QTest::qWait(50);
        QVERIFY(!QApplication::activeWindow());
        QVERIFY(!p.notices.count);
        // A space typed now goes to the program with the keyboard: no run.
        QVERIFY(!p.state.ChartShowing);

        p.windows->asUser([&p] { p.controller->ActivateFromOtherStart(); });
        QTRY_COMPARE(QApplication::activeWindow(), &p.main());
        p.main().hide();
    }

    // Where the main window cannot come forward, the reminder is a
    // notification with the pop-up's choices; each choice does what the
    // pop-up's button does, and closing it declines as 不了下次吧.
    void reminderAsNotification_data()
    {
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<QString>("key"); // empty: closed unanswered
        QTest::addColumn<bool>("chart");
        QTest::addColumn<bool>("mainInFront");
        QTest::addColumn<bool>("snoozed");
        for (bool shown : {false, true}) {
            // Started at log-in with no notification area, the main window
            // waits minimized.
            const QByteArray where = shown ? "main open, " : "main minimized, ";
            QTest::newRow(where + "开始远眺") << shown << "start" << true << false << false;
            QTest::newRow(where + "稍后提醒") << shown << "later" << false << false << true;
            QTest::newRow(where + "不了下次吧") << shown << "skip" << false << false << false;
            QTest::newRow(where + "打开主窗口") << shown << "default" << false << true << false;
            QTest::newRow(where + "closed") << shown << "" << false << false << false;
        }
    }
    void reminderAsNotification()
    {
        QFETCH(bool, mainShown);
        QFETCH(QString, key);
        QFETCH(bool, chart);
        QFETCH(bool, mainInFront);
        QFETCH(bool, snoozed);
        Program p(Wayland, Program::NoMicroRests);
        p.controller->Load(!mainShown);
        p.windows->setHeartbeat(false);
        p.work(2);
        QCOMPARE(p.main().isMinimized(), !mainShown);
        OtherProgramTakesTheKeyboard();
        QVERIFY(!p.notices.shown);
        for (int i = 0; i < 3700 && !p.notices.shown; ++i)
            p.work(1);
        QVERIFY(p.notices.shown);
        QCOMPARE(p.notices.count, 1);
        QCOMPARE(Keys(p.notices.shown->actions), QStringList({"default", "start", "later", "skip"}));
        QCOMPARE(Labels(p.notices.shown->actions), QStringList({"打开主窗口", "开始远眺", "稍后提醒", "不了下次吧"}));
        QVERIFY(!p.notices.shown->title.isEmpty());
        QVERIFY(!p.windows->reminderPopup());
        QCOMPARE(p.main().isMinimized(), !mainShown);
        QVERIFY(!QApplication::activeWindow());
        QVERIFY(p.windows->seen().reminderShown);
        // It stays one notification while it waits.
        p.work(5);
        QCOMPARE(p.notices.count, 1);

        const QDateTime answered = p.clock.now();
        if (key.isEmpty())
            p.notices.close();
        else
            p.notices.choose(key);
        QVERIFY(!p.windows->seen().reminderShown);
        QCOMPARE(p.state.ChartShowing, chart);
        if (mainInFront) {
            QTRY_COMPARE(QApplication::activeWindow(), &p.main());
            QVERIFY(!p.main().isMinimized());
        } else if (!chart) {
            QTest::qWait(20);
            QVERIFY(!QApplication::activeWindow());
        }
        if (snoozed)
            QCOMPARE(p.controller->rests().reminder().next(), answered.addSecs(600));
        else
            QVERIFY(p.controller->rests().reminder().next() > answered.addSecs(600));
    }

    // The micro-rest as a notification: 全屏远眺 and 跳过, counted from the
    // moment the desktop shows it, taken when its seconds have passed.
    void microRestAsNotification_data()
    {
        QTest::addColumn<QString>("key"); // empty: closed unanswered; "end": its seconds passed
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("chart");
        QTest::newRow("its seconds passed") << "end" << 1 << 0 << false;
        QTest::newRow("全屏远眺") << "chart" << 1 << 0 << true;
        QTest::newRow("跳过") << "skip" << 0 << 1 << false;
        QTest::newRow("closed") << "" << 0 << 1 << false;
    }
    void microRestAsNotification()
    {
        QFETCH(QString, key);
        QFETCH(int, taken);
        QFETCH(int, skipped);
        QFETCH(bool, chart);
        Program p(Wayland);
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        p.work(20 * 60 + 1);
        QVERIFY(p.notices.shown);
        QVERIFY(!p.windows->microRestPrompt());
        QCOMPARE(Keys(p.notices.shown->actions), QStringList({"chart", "skip"}));
        QCOMPARE(Labels(p.notices.shown->actions), QStringList({"全屏远眺", "跳过"}));
        QCOMPARE(p.notices.shown->title, QStringLiteral("看向远处 20 秒"));
        auto *end = p.windows->findChild<QTimer *>(QStringLiteral("microNoticeEnd"));
        QVERIFY(end);
        QVERIFY(end->isActive());
        QCOMPARE(end->interval(), 20 * 1000);
        if (key == QLatin1String("end"))
            QVERIFY(QMetaObject::invokeMethod(end, "timeout"));
        else if (key.isEmpty())
            p.notices.close();
        else
            p.notices.choose(key);
        QVERIFY(!p.notices.shown);
        QVERIFY(!end->isActive());
        QVERIFY(!p.controller->rests().microRestShown());
        QCOMPARE(p.today().microTaken, taken);
        QCOMPARE(p.today().microSkipped, skipped);
        QCOMPARE(p.state.ChartShowing, chart);
        if (chart)
            QCOMPARE(p.state.ChartSeconds, 20);
    }

    // Nobody serves notifications: a micro-rest that could not be shown is
    // neither taken nor skipped, and is offered again a minute of work
    // later, for as long as it takes; a reminder that could not be shown is
    // asked for again once a server comes.
    void failedNotifications()
    {
        Program p(Wayland);
        p.notices.serverGone = true;
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        p.work(20 * 60 + 1);
        QCOMPARE(p.notices.count, 1);
        QVERIFY(!p.controller->rests().microRestShown());
        p.work(RestScheduler::UnseenRetrySeconds - 2);
        QCOMPARE(p.notices.count, 1);
        p.work(3);
        QCOMPARE(p.notices.count, 2);
        QCOMPARE(p.today().microTaken + p.today().microSkipped, 0);
        // The server is back: the next offer reaches the user, and counts.
        p.notices.serverGone = false;
        p.work(RestScheduler::UnseenRetrySeconds + 1);
        QVERIFY(p.notices.shown);
        QCOMPARE(Keys(p.notices.shown->actions).first(), QStringLiteral("chart"));
        p.notices.choose(QStringLiteral("skip"));
        QCOMPARE(p.today().microSkipped, 1);

        // The reminder's notification fails, then a server comes.
        Program r(Wayland, Program::NoMicroRests);
        r.notices.serverGone = true;
        r.controller->Load(true);
        r.windows->setHeartbeat(false);
        for (int i = 0; i < 3700 && r.notices.count == 0; ++i)
            r.work(1);
        QCOMPARE(r.notices.count, 1);
        QVERIFY(!r.notices.shown);
        r.work(10);
        r.notices.serverBack();
        QCOMPARE(r.notices.count, 2);
        QVERIFY(r.notices.shown);
        QCOMPARE(Keys(r.notices.shown->actions).first(), QStringLiteral("default"));
    }

    // The note before a reminder and a micro-rest prompt at once, in
    // either order: they stand one above the other in the corner, never
    // over each other.
    void cornerNotesStack_data()
    {
        QTest::addColumn<bool>("warningFirst");
        QTest::newRow("note, then prompt") << true;
        QTest::newRow("prompt, then note") << false;
    }
    void cornerNotesStack()
    {
        QFETCH(bool, warningFirst);
        Program p(X11, Program::MicroRestsOn, "warnbefore=True\r\n");
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        if (warningFirst)
            p.windows->showRemindWarning(true);
        p.windows->showMicroRest(true);
        if (!warningFirst)
            p.windows->showRemindWarning(true);
        QWidget *note = p.windows->remindWarning();
        QWidget *prompt = p.windows->microRestPrompt();
        QVERIFY(note && prompt);
        QTRY_VERIFY(note->isVisible() && prompt->isVisible());
        QVERIFY2(!note->frameGeometry().intersects(prompt->frameGeometry()),
                 qPrintable(QStringLiteral("note %1,%2 %3x%4; prompt %5,%6 %7x%8")
                                .arg(note->x())
                                .arg(note->y())
                                .arg(note->width())
                                .arg(note->height())
                                .arg(prompt->x())
                                .arg(prompt->y())
                                .arg(prompt->width())
                                .arg(prompt->height())));
        QWidget *later = warningFirst ? prompt : note;
        QWidget *earlier = warningFirst ? note : prompt;
        QVERIFY(later->frameGeometry().bottom() < earlier->frameGeometry().top());
    }

    // A reminder that falls due while a micro-rest's notification is up
    // takes its place: the micro-rest ends uncounted, its seconds stop.
    void reminderReplacesMicroRestNotification()
    {
        Program p(Wayland);
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        p.work(20 * 60 + 1);
        QVERIFY(p.notices.shown);
        QCOMPARE(Keys(p.notices.shown->actions).first(), QStringLiteral("chart"));
        auto *end = p.windows->findChild<QTimer *>(QStringLiteral("microNoticeEnd"));
        QVERIFY(end->isActive());
        // Unanswered (its timer does not run here) until the reminder.
        for (int i = 0; i < 3700 && Keys(p.notices.shown->actions).first() != QLatin1String("default"); ++i)
            p.work(1);
        QVERIFY(p.notices.shown);
        QCOMPARE(Keys(p.notices.shown->actions).first(), QStringLiteral("default"));
        QVERIFY(!end->isActive());
        QVERIFY(p.windows->seen().reminderShown);
        QVERIFY(!p.controller->rests().microRestShown());
        QCOMPARE(p.today().microTaken + p.today().microSkipped, 0);
    }

    // The note a minute before a reminder stands in the corner where the
    // desktop lets a window stand there without the keyboard; elsewhere
    // there is none (the reminder comes as a notification).
    void warningNoteOnlyInACorner_data()
    {
        QTest::addColumn<bool>("x11");
        QTest::newRow("X11") << true;
        QTest::newRow("Wayland") << false;
    }
    void warningNoteOnlyInACorner()
    {
        QFETCH(bool, x11);
        Program p(x11 ? X11 : Wayland, Program::NoMicroRests, "warnbefore=True\r\n");
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        p.work(59 * 60 + 10);
        bool noteShown = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            noteShown |= w->inherits("remindwarningform") && w->isVisible();
        QCOMPARE(noteShown, x11);
        QVERIFY(!p.windows->seen().reminderShown);
    }

    // A prompt that reached the screen only for its last seconds (a busy
    // compositor, a window above it) is not counted: a fresh prompt takes
    // its place, and that one, seen through, is.
    void microRestCountedOnlyIfSeen()
    {
        Program p(X11);
        p.controller->Load(true);
        p.windows->setHeartbeat(false);
        p.work(20 * 60 + 1);
        QPointer<microrestform> late = p.windows->microRestPrompt();
        QVERIFY(late);
        late->Tim->stop();
        // Three quarters of its seconds pass before it is first drawn.
        for (int i = 0; i < 15; ++i) {
            p.work(1);
            late->tick();
        }
        QVERIFY(QTest::qWaitForWindowExposed(late));
        for (int i = 0; i < 5; ++i) {
            p.work(1);
            late->tick();
        }
        QTRY_VERIFY(Destroyed(late));
        QPointer<microrestform> again = p.windows->microRestPrompt();
        QVERIFY(again);
        QVERIFY(p.controller->rests().microRestShown());
        QCOMPARE(p.today().microTaken, 0);
        again->Tim->stop();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        for (int i = 0; i < 20; ++i) {
            p.work(1);
            again->tick();
        }
        QTRY_VERIFY(Destroyed(again));
        QVERIFY(!p.windows->microRestPrompt());
        QCOMPARE(p.today().microTaken, 1);
        QVERIFY(!p.controller->rests().microRestShown());
    }
};

QTEST_MAIN(TestProgramWindowSet)
#include "tst_programwindowset.moc"
