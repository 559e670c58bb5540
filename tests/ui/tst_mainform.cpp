/*
 * Tests the real windows, each driven by the real controller inside a WindowedProgram whose manual
 * clock moves only when a test advances it. Each test builds its own Program and calls
 * controller->Load, with false for a start by the user and true for a start by the system. It then
 * drives the windows with clicks, key presses, menu triggers or single mouse moves. The checks
 * read the shared AppState, the settings file read back through ini, the opener's list of opened
 * URLs and which windows the window set currently holds. Reminders come due only through Work,
 * which moves the clock and ticks the controller one second at a time.
 */
#include "platform/datetext.h"
#include "state/product.h"
#include "support/testfolder.h"
#include "support/windowedprogram.h"
#include "ui/aboutus.h"
#include "ui/clicklabel.h"
#include "ui/configform.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"
#include "ui/traymodule.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The real windows, driven by the real controller: what the user sees of
// the main window, and that each window carries out what the controller
// asks. The controller's decisions themselves are tested without windows.
namespace {

// The moment every Program's clock starts at. Expected times are offsets from it: a one-hour pause
// ends at Start.addSecs(3600), and the bare window's hint of 12:30 is Start's 9:30 plus the
// default three hours of nexts.
const QDateTime Start(QDate(2026, 12, 13), QTime(9, 30, 0));

// One program: its folder with the data set, its state, a history in
// memory, the windows (the history window's plug-in from the built program)
// and the controller.
struct Program : WindowedProgram
{
    // The default basec section has delay=5 and nexts=3 with CRLF line ends. Tests that need a
    // reminder after one hour of work pass nexts=1 instead. pluginFolder defaults to the data
    // set's plugins; historyWithoutItsPlugin passes an empty folder. The designated initializers
    // need C++20.
    explicit Program(const QByteArray &basec = "delay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n",
                     const QString &pluginFolder = TestFolder::dataSetFolder() + "/plugins")
        : WindowedProgram({.basec = basec, .start = Start, .pluginFolder = pluginFolder})
    {}
    // Returns a reference into the window set, so the reference is valid only while this Program
    // lives.
    mainform &window() const { return windows->main(); }
    // Reads a key back from the settings file with an empty default, so a key that was never
    // written compares equal to "".
    QString read(const char *section, const char *key) { return ini->ReadIni(section, key, QString()); }
};

// Seconds of work at the keyboard, the program woken each second as its
// clock moves.
void Work(Program &p, int seconds)
{
    // The clock moves before each tick, so every tick sees the new second. Work(p, 3601) ends one
    // second past the hour, which is where the tests with nexts=1 expect the reminder.
    for (int i = 0; i < seconds; ++i) {
        p.clock.advance(1);
        p.controller->tick();
    }
}

// Sends one move with no button held, straight to the target at its local (2, 2). sendEvent
// handles it at once, so the hint line or link look has changed before the next line checks it; no
// enter or leave event is sent.
void MoveOver(QWidget *target)
{
    // The global position is mapped from the same local point, so handlers that use either
    // coordinate see one consistent place.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// The underline is one of the two halves of the link look the hover tests check; the other is the
// text colour below.
bool Underlined(const QLabel *label)
{
    return label->font().underline();
}

// Reads the palette role a QLabel draws its text with, so a colour set through the palette is what
// this returns.
QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test function constructs its own Program, so no window, state or clock carries over from
// one test to the next.
class TestMainform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startUp()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // Load(false) shows the window at once; Load(true) in the next test keeps it hidden at
        // first.
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), ProductName());
        QCOMPARE(w.size(), QSize(667, 451));
        QVERIFY(w.Timc->isActive());
        // Timc runs once a second; the chart run below stops it and restarts it when the run ends.
        QCOMPARE(w.Timc->interval(), 1000);
        QCOMPARE(p.windows->tray().tip(), ProductName());
        // The default feed is on the panel.
        QVERIFY(!w.Lablinebold[0]->text().isEmpty());
        // The first headline label takes the title of the first item of the feed kept in the
        // state.
        QCOMPARE(w.Lablinebold[0]->text(), p.state.FeedItems[0].title);
        QVERIFY(!w.Imgbizhi->pixmap().isNull());
        // The LED digits show the fresh day's 0.0: nothing, 0, point, 0.
        QVERIFY(w.imgLED[0]->pixmap().isNull());
        QVERIFY(!w.imgLED[1]->pixmap().isNull());
        QVERIFY(!w.imgLED[2]->pixmap().isNull());
        // Centred by its outer size.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // QTRY_ because the window manager may place the frame only after show returns. The
        // one-pixel tolerance allows for rounding when the screen and frame sizes differ by an odd
        // number.
        QTRY_VERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        QTRY_VERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void startUpBySystem()
    {
        Program p;
        mainform &w = p.window();
        // Load(true) is the start by the system: the window is not shown right away.
        p.controller->Load(true);
        // No tray on the test platform: the window waits hidden for one to
        // appear (a second here), then minimized.
        QVERIFY(!w.isVisible());
        // Two seconds, one more than the wait for a tray described above.
        Work(p, 2);
        QVERIFY(w.isVisible() && w.isMinimized());
        // Its controls were never shown, yet a reminder restores it with
        // comStart in focus.
        Work(p, 3601);
        QVERIFY(w.isVisible() && !w.isMinimized());
        // A minimized window is restored for the reminder instead of getting the pop-up a hidden
        // window gets in reminderWithTheWindowInTheTray.
        QVERIFY(!p.windows->reminderPopup());
        QCOMPARE(w.focusWidget(), w.comStart);
    }

    void problemBoxes()
    {
        Program p;
        mainform &w = p.window();
        // Collects only visible top-level message boxes, so a box that was closed but not yet
        // deleted is not counted.
        auto boxes = [] {
            QList<QMessageBox *> found;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                    found << box;
            }
            return found;
        };
        p.controller->Load(false);
        // With the main window shown, the box is expected to take it as its parent.
        p.controller->ReportProblem(QStringLiteral("无法保存设置文件"));
        QList<QMessageBox *> shown = boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->parentWidget(), &w);
        QCOMPARE(shown.first()->text(), QStringLiteral("无法保存设置文件"));
        QCOMPARE(shown.first()->buttons().first()->text(), QStringLiteral("确定"));
        // The box tells; it holds nothing up: the LED digits still open the
        // history.
        QVERIFY(!shown.first()->isModal());
        // The spy proves the click on ledButton reached the main window while the box was still
        // open.
        QSignalSpy history(&w, &mainform::historyRequested);
        QTest::mouseClick(w.ledButton, Qt::LeftButton);
        QCOMPARE(history.size(), 1);
        shown.first()->close();
        // Runs pending deferred deletes now, so the box just closed is gone before the second
        // report is counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // In the tray with no notification area to hold a balloon: a box of
        // its own all the same, so the user learns it.
        w.hide();
        // After hide() the window set no longer reports the main window in front, which is the
        // case the second report depends on.
        QVERIFY(!p.windows->seen().windowInFront);
        p.controller->ReportProblem(QStringLiteral("无法读取设置文件"));
        shown = boxes();
        QCOMPARE(shown.size(), 1);
        // No parent: the box stands on its own instead of hanging off a hidden window.
        QVERIFY(!shown.first()->parentWidget());
        shown.first()->close();
    }

    // The reminder's note: its time and two buttons above the window's
    // own, shown without moving the keyboard's focus; its buttons start a
    // countdown run and snooze; taken away, the hint's line is back.
    void reminderNote()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // Puts the focus on a control first, so the check below shows that the note leaves it on
        // comStart.
        w.focusControl(true);
        QVERIFY(!w.reminderNote->isVisible());
        w.showReminderNote(QDateTime(QDate(2026, 12, 14), QTime(15, 5)));
        QVERIFY(w.reminderNote->isVisible());
        // Only the hours and minutes of the given time appear, in full-width brackets after the
        // text.
        QCOMPARE(w.labNote->text(), QStringLiteral("该让眼睛休息一下了（15:05）"));
        QCOMPARE(w.focusWidget(), w.comStart);
        // The note takes the place of the hint line, so the hint line is hidden while the note is
        // up.
        QVERIFY(!w.labTip->isVisible());
        // Nothing of it is clipped.
        for (QWidget *part : {static_cast<QWidget *>(w.labNote), static_cast<QWidget *>(w.comNoteStart),
                              static_cast<QWidget *>(w.comNoteLater)}) {
            // A part that is fully inside the note's rectangle and at least as wide as its size
            // hint draws whole.
            QVERIFY2(w.reminderNote->rect().contains(part->geometry()), qPrintable(part->objectName()));
            QVERIFY2(part->width() >= part->sizeHint().width(), qPrintable(part->objectName()));
        }
        QSignalSpy chart(&w, &mainform::chartRequested);
        QSignalSpy later(&w, &mainform::snoozeRequested);
        QTest::mouseClick(w.comNoteLater, Qt::LeftButton);
        QCOMPARE(later.size(), 1);
        QTest::mouseClick(w.comNoteStart, Qt::LeftButton);
        QCOMPARE(chart.size(), 1);
        // The chart signal carries a flag; the note's start button sends true, as asked for a
        // countdown run.
        QCOMPARE(chart.first().first().toBool(), true);
        // An invalid QDateTime takes the note away again.
        w.showReminderNote({});
        QVERIFY(!w.reminderNote->isVisible());
        QVERIFY(w.labTip->isVisible());
    }

    // mnuShow on the real window, by its state and ConfigOpen.
    void toggle_data()
    {
        // Each row gives the window's state before the trigger, whether the settings dialog counts
        // as open, and the state expected after.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("configOpen");
        QTest::addColumn<QString>("after");
        QTest::newRow("shown") << "shown" << false << "away";
        QTest::newRow("shown, settings open") << "shown" << true << "away";
        QTest::newRow("hidden") << "hidden" << false << "shown";
        // With the settings open, a window already kept away stays as it was; a shown window still
        // goes away.
        QTest::newRow("hidden, settings open") << "hidden" << true << "hidden";
        QTest::newRow("minimized") << "minimized" << false << "shown";
        QTest::newRow("minimized, settings open") << "minimized" << true << "minimized";
    }
    void toggle()
    {
        QFETCH(QString, before);
        QFETCH(bool, configOpen);
        QFETCH(QString, after);
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // "shown" needs no step, since Load(false) has already shown the window.
        if (before == QLatin1String("hidden"))
            w.hide();
        else if (before == QLatin1String("minimized"))
            w.showMinimized();
        // Only the flag in the state is set; no dialog is opened, so the rows test the toggle's
        // own rule.
        p.state.ConfigOpen = configOpen;
        w.mnuShow->trigger();
        // A minimized window counts as not shown even though isVisible() is true for it.
        const bool shown = w.isVisible() && !w.isMinimized();
        if (after == QLatin1String("shown")) {
            QVERIFY(shown);
            QCOMPARE(w.focusWidget(), w.comStart);
        } else if (after == QLatin1String("away")) {
            QVERIFY(!shown);
        } else if (after == QLatin1String("hidden")) {
            // Kept off the screen: hidden, or minimized where there is no tray.
            QVERIFY(!shown);
            // Exactly one of two outcomes: with a tray the window is hidden, and without one it
            // stays visible but minimized.
            QCOMPARE(w.isVisible(), !p.windows->tray().available());
        } else {
            QVERIFY(w.isMinimized());
        }
    }

    void chartRunFromTheMainWindow()
    {
        // delay=3 gives a 180-second countdown; nexts=1 sets the next reminder one hour after the
        // run.
        Program p("delay=3\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = p.window();
        p.controller->Load(false);
        w.hide();
        // 820 seconds pass with no ticks; the run then adds 180, so it ends 1000 seconds after
        // Start. That is why the next reminder checked below is Start plus 1000 plus 3600.
        p.clock.advance(820);
        w.comStart->click();
        showform *chart = p.windows->chartWindow();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QVERIFY(p.state.ChartShowing);
        // The main window's one-second timer is stopped for as long as the chart runs.
        QVERIFY(!w.Timc->isActive());
        QCOMPARE(p.state.ChartSeconds, 180);
        // The settings item does nothing while the chart shows.
        w.mnuConfig->trigger();
        QVERIFY(!p.windows->settingsDialog());

        // The chart counts its own ticks. The clock is moved the run's 180 seconds before the last
        // tick, so the stored usetime and the next reminder are both taken from the clock.
        for (int i = 0; i < 179; ++i)
            chart->tick();
        p.clock.advance(180);
        chart->tick(); // the 180th tick ends the run
        QVERIFY(!p.state.ChartShowing);
        QVERIFY(!chart->isVisible());
        QVERIFY(w.Timc->isActive());
        QVERIFY(w.isVisible()); // back from the tray after the run
        // Focus comes back on ComHide, not on comStart as after a reminder.
        QCOMPARE(w.focusWidget(), w.ComHide);
        // usetime is stored as the run's length in seconds, read back as text.
        QCOMPARE(p.read("runtime", "usetime"), QStringLiteral("180"));
        // The LED digits show the run's 18.0 %: 1, 8, point, 0.
        QVERIFY(!w.imgLED[0]->pixmap().isNull());
        QCOMPARE(p.controller->rests().reminder().next(), Start.addSecs(1000 + 3600));
    }

    void reminderWithTheWindowInTheTray()
    {
        // nexts=1: the pop-up is due once an hour of work has passed.
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = p.window();
        p.controller->Load(false);
        w.hide();
        Work(p, 3601);
        QVERIFY(p.windows->reminderPopup());
        QVERIFY(p.windows->reminderPopup()->isVisible());
        QVERIFY(!w.isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Adding (1, 1) on both sides cancels out. The check is that the pop-up's bottom-right
        // corner sits 5 pixels left of and 15 pixels above the screen's.
        QCOMPARE(p.windows->reminderPopup()->geometry().bottomRight() + QPoint(1, 1),
                 screen.bottomRight() + QPoint(1, 1) - QPoint(5, 15));
        // Its button opens the main window.
        p.windows->reminderPopup()->ComOK->click();
        QVERIFY(w.isVisible());
        // QTRY_ because the pop-up leaves the window set only after its close is processed.
        QTRY_VERIFY(!p.windows->reminderPopup());
        // Showing the window from the tray closes a pop-up that is open.
        w.hide();
        Work(p, 3601);
        QVERIFY(p.windows->reminderPopup());
        // The second way out: showing the main window from the tray must also close an open
        // pop-up.
        p.controller->ShowFromTray();
        QVERIFY(w.isVisible());
        QTRY_VERIFY(!p.windows->reminderPopup());
    }

    // 稍后提醒 on the real pop-up: it closes, and the reminder comes again
    // ten minutes later.
    void snoozeFromThePopup()
    {
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        p.controller->Load(false);
        p.window().hide();
        Work(p, 3601);
        QVERIFY(p.windows->reminderPopup());
        p.windows->reminderPopup()->ComLater->click();
        QTRY_VERIFY(!p.windows->reminderPopup());
        // A snooze sets the next reminder to ten minutes (600 seconds) from the moment of the
        // click.
        QCOMPARE(p.controller->rests().reminder().next(), p.clock.now().addSecs(600));
        // 590 of the 600 seconds: ten seconds short, so no pop-up yet.
        Work(p, 590);
        QVERIFY(!p.windows->reminderPopup());
        // 20 more seconds take the total to 610, past the snooze's end.
        Work(p, 20);
        QVERIFY(p.windows->reminderPopup());
    }

    // The tray menu: the pause items between the settings and the separator,
    // the other items in their order; a pause is kept in the settings file
    // and 恢复提醒 is offered only while it holds.
    void trayMenuPause()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        QStringList items;
        // A submenu's action is listed by its menu's objectName, so the pause submenu appears as
        // mnuPause; the separators appear by their own names, mnuSwp1 and mnuSwp0.
        for (QAction *a : w.mnuTray->actions())
            items << (a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(items, (QStringList{"mnuShow", "mnuChart", "mnuConfig", "mnuHistory", "mnuPause", "mnuResume",
                                     "mnuSwp1", "mnuAbout", "mnuWeb", "mnuSwp0", "mnuExit"}));
        QCOMPARE(w.mnuPause->title(), QStringLiteral("暂停提醒"));
        QStringList choices;
        for (QAction *a : w.mnuPause->actions())
            choices << a->text();
        QCOMPARE(choices, (QStringList{"30 分钟", "1 小时", "2 小时", "直到明天"}));
        QCOMPARE(w.mnuResume->text(), QStringLiteral("恢复提醒"));
        // Resume is greyed while no pause holds.
        QVERIFY(!w.mnuResume->isEnabled());

        // Index 1 is the one-hour choice. No time has passed since Load, so the pause ends at
        // exactly Start plus 3600.
        w.mnuPause->actions().at(1)->trigger();
        QCOMPARE(p.state.PausedUntil, Start.addSecs(3600));
        // The pause is written in DateText's date-time format, so the file holds the same moment
        // as the state.
        QCOMPARE(p.read("remind", "pauseuntil"), DateText::DateTimeText(Start.addSecs(3600)));
        QVERIFY(w.mnuResume->isEnabled());
        // Index 3, until tomorrow, ends the pause at midnight at the start of the next day, not 24
        // hours from now.
        w.mnuPause->actions().at(3)->trigger();
        QCOMPARE(p.state.PausedUntil, QDateTime(Start.date().addDays(1), QTime(0, 0)));
        w.mnuResume->trigger();
        // An invalid PausedUntil means no pause holds.
        QVERIFY(!p.state.PausedUntil.isValid());
        QVERIFY(!w.mnuResume->isEnabled());
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("LabConfig") << "LabConfig"
                                   << "软件系统设置，建议把Quellmor软件设置为开机启动。";
        QTest::newRow("Comhand") << "Comhand"
                                 << "持续时间不限，手动退出全屏。";
        QTest::newRow("comStart") << "comStart"
                                  << "倒计时模式，到时自动退出全屏，持续时间在软件设置里改。";
        QTest::newRow("ComHide") << "ComHide"
                                 << "关闭窗口，程序将在系统后台微资源待命。";
        // An empty control name stands for the bare window; its hint is the time of the next
        // reminder.
        QTest::newRow("bare window") << ""
                                     << "下次提醒：12:30";
    }
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Program p;
        p.controller->Load(false);
        mainform &w = p.window();
        // For the bare window the move goes to the main window itself rather than to a child.
        QWidget *target = control.isEmpty() ? &w : w.findChild<QWidget *>(control);
        QVERIFY(target);
        MoveOver(target);
        QCOMPARE(w.labTip->text(), hint);
    }

    void linkLookStaysUntilTheBareWindow()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // The resting colour is read before any hover, to check later that the link look is taken
        // off again.
        const QColor rest1 = TextColour(w.Lablinebold[1]);
        MoveOver(w.Lablinebold[1]);
        // Moving from headline 1 to headline 2 leaves both underlined: the link look is cleared
        // only on the bare window.
        MoveOver(w.Lablinebold[2]);
        const QColor link(199, 84, 140);
        QVERIFY(Underlined(w.Lablinebold[1]) && Underlined(w.Lablinebold[2]));
        QCOMPARE(TextColour(w.Lablinebold[1]), link);
        // LabLink shows the URL of the headline under the pointer; row 2 belongs to
        // Lablinebold[2].
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[2].url);
        MoveOver(w.ImgAD);
        // The picture controls use the named feed rows AdvertRow and NewsPictureRow rather than
        // their own index.
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[AdvertRow].url);
        MoveOver(w.Imgbizhi);
        QVERIFY(Underlined(w.LabImgText));
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[NewsPictureRow].url);
        // The move onto the bare window clears the look from every control and puts the welcome
        // text back in LabLink.
        MoveOver(&w);
        QVERIFY(!Underlined(w.Lablinebold[1]) && !Underlined(w.Lablinebold[2]) && !Underlined(w.LabImgText));
        QCOMPARE(TextColour(w.Lablinebold[1]), rest1);
        QCOMPARE(TextColour(w.LabImgText), QColor(0x80, 0x80, 0x80));
        QCOMPARE(w.LabLink->text(), QStringLiteral("欢迎使用【Quellmor电脑版】"));
        // The controls that act on a click show a pointing hand; the bare window keeps the arrow.
        QCOMPARE(w.LabConfig->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.Lablinebold[5]->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    void dragByTheBareWindow()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        const QPoint before = w.pos();
        // Press at (20, 200) and move to (50, 230) with the left button held: the window should
        // move by the difference, (30, 30).
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 200));
        QMouseEvent drag(QEvent::MouseMove, QPointF(50, 230), w.mapToGlobal(QPointF(50, 230)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drag);
        QCOMPARE(w.pos(), before + QPoint(30, 30));
        // The right button does not drag.
        QMouseEvent right(QEvent::MouseMove, QPointF(80, 260), w.mapToGlobal(QPointF(80, 260)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
        // The same move with only the right button held must leave the window where the left drag
        // put it.
        QCoreApplication::sendEvent(&w, &right);
        QCOMPARE(w.pos(), before + QPoint(30, 30));
    }

    // The tray menu with the history after the settings, the rest in their
    // order.
    void trayMenuItems()
    {
        Program p;
        QStringList items;
        for (QAction *a : p.window().mnuTray->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : (a->menu() ? a->menu()->objectName() : a->objectName()) + ' ' + a->text());
        QCOMPARE(items, (QStringList{"mnuShow 显示|隐藏", "mnuChart 开始远眺", "mnuConfig 设置", "mnuHistory 用眼记录",
                                     "mnuPause 暂停提醒", "mnuResume 恢复提醒", "-", "mnuAbout 关于", "mnuWeb 官方网站",
                                     "-", "mnuExit 退出"}));
    }

    // 开始远眺 in the tray menu and a middle click on the tray icon: a
    // countdown run of the chosen length now, with the main window left
    // away while it runs.
    void chartFromTheTray_data()
    {
        QTest::addColumn<bool>("middleClick");
        QTest::newRow("开始远眺") << false;
        QTest::newRow("middle click") << true;
    }
    void chartFromTheTray()
    {
        QFETCH(bool, middleClick);
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        w.hide();
        // The signal is emitted directly, since the tray has no real icon to click on the test
        // platform.
        if (middleClick)
            emit p.windows->tray().middleClicked();
        else
            w.mnuChart->trigger();
        QVERIFY(p.state.ChartShowing);
        QVERIFY(p.windows->chartWindow() && p.windows->chartWindow()->isVisible());
        QCOMPARE(p.state.ChartSeconds, 5 * 60); // delay=5: countdown mode
        // The main window, hidden before the run, stays hidden while it runs.
        QVERIFY(!w.isVisible());
    }

    // A click on the LED digits opens the history window, which the program
    // loads from its plug-in; a drag that starts on them moves the window
    // as before and opens nothing.
    void ledDigitsOpenTheHistory_data()
    {
        // The row's number is the index into imgLED, with the point included as digit 2.
        QTest::addColumn<int>("digit");
        QTest::newRow("tens") << 0;
        QTest::newRow("units") << 1;
        QTest::newRow("point") << 2;
        QTest::newRow("tenths") << 3;
    }
    void ledDigitsOpenTheHistory()
    {
        QFETCH(int, digit);
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        QLabel *led = w.imgLED[digit];
        const QPoint before = w.pos();
        // Press, a 30-pixel move with the left button held, then release, all on the digit itself.
        QTest::mousePress(led, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QMouseEvent drag(QEvent::MouseMove, QPointF(34, 34), led->mapToGlobal(QPointF(34, 34)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(led, &drag);
        QTest::mouseRelease(led, Qt::LeftButton, Qt::NoModifier, QPoint(34, 34));
        // The digits are controls: a drag there moves nothing and opens nothing.
        QCOMPARE(w.pos(), before);
        QVERIFY(!p.windows->historyWindow());
        // A right click on a digit opens nothing either.
        QTest::mouseClick(led, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
        QVERIFY(!p.windows->historyWindow());

        QTest::mouseClick(led, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QWidget *history = p.windows->historyWindow();
        QVERIFY(history);
        QVERIFY(history->isVisible());
        QCOMPARE(history->windowTitle(), QStringLiteral("用眼记录"));
        // The class name shows that the window came from the plug-in's historyform.
        QCOMPARE(history->metaObject()->className(), "historyform");
        QVERIFY(w.isVisible()); // the main window stays
        // Again: the same window comes forward.
        QTest::mouseClick(led, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        // A second click brings back the same object instead of making a new window.
        QCOMPARE(p.windows->historyWindow(), history);
        history->close();
        // QTRY_ because the window set lets go of the history window only after its close is
        // processed.
        QTRY_VERIFY(!p.windows->historyWindow());
    }

    // Without its plug-in the history window cannot be made: the user is
    // told why, and the program goes on.
    void historyWithoutItsPlugin()
    {
        TestFolder empty;
        // An empty folder holds no plug-in, so loading the history window fails.
        Program p("delay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n", empty.path());
        p.controller->Load(false);
        p.window().mnuHistory->trigger();
        QVERIFY(!p.windows->historyWindow());
        QMessageBox *box = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                box = b;
        }
        QVERIFY(box);
        // The message starts with a fixed text; the reason after it is left unchecked.
        QVERIFY2(box->text().startsWith(QStringLiteral("无法打开用眼记录：窗口组件")), qPrintable(box->text()));
        box->close();
        QVERIFY(p.window().isVisible());
    }

    void clicksOpenTheirLinks()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // The URLs are set after Load, so the clicks read the feed at the time of the click.
        p.state.FeedItems[4].url = QStringLiteral("http://www.example.test/four");
        p.state.FeedItems[AdvertRow].url = QStringLiteral("http://www.example.test/ad");
        QTest::mouseClick(w.Lablinebold[4], Qt::LeftButton);
        QTest::mouseClick(w.ImgAD, Qt::LeftButton);
        w.mnuWeb->trigger();
        // The order shows one open per action, in the order of the clicks; mnuWeb opens the site
        // address the window set was given.
        QCOMPARE(p.opener.opened, (QList<QUrl>{QUrl("http://www.example.test/four"), QUrl("http://www.example.test/ad"),
                                               QUrl("http://www.example.test")}));
    }

    void closeByTheProgramEnds()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // ended should fire exactly once, however the end is reached.
        QSignalSpy ended(p.windows.get(), &ProgramWindowSet::ended);
        p.clock.advance(125);
        w.close(); // not the user's close box: the program ends
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.Timc->isActive()); // the heartbeat stopped for good
        // alltime is the clock's 125 seconds since Start, although no tick ran.
        QCOMPARE(p.read("runtime", "alltime"), QStringLiteral("125"));
    }

    // mnuExit with each window open: each is unloaded, the run log is closed
    // once, and nothing is shown again while the program ends.
    void exitWithWindowsOpen_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("nothing") << "";
        QTest::newRow("chart") << "chart";
        QTest::newRow("settings") << "settings";
        QTest::newRow("pop-up") << "popup";
        QTest::newRow("about") << "about";
        QTest::newRow("history") << "history";
    }
    void exitWithWindowsOpen()
    {
        QFETCH(QString, open);
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        // Each row first opens one window in the way a user would; "nothing" opens none.
        if (open == QLatin1String("chart"))
            w.Comhand->click();
        else if (open == QLatin1String("settings"))
            w.mnuConfig->trigger();
        else if (open == QLatin1String("about"))
            w.mnuAbout->trigger();
        else if (open == QLatin1String("history"))
            w.mnuHistory->trigger();
        else if (open == QLatin1String("popup")) {
            w.hide();
            // Three hours and a second, because the default nexts=3 delays the pop-up that long.
            Work(p, 3 * 3600 + 1);
            QVERIFY(p.windows->reminderPopup());
        }
        QSignalSpy ended(p.windows.get(), &ProgramWindowSet::ended);
        p.clock.advance(60);
        w.mnuExit->trigger();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(!p.state.ChartShowing);
        QVERIFY(!p.state.ConfigOpen);
        QVERIFY(!p.windows->chartWindow() || !p.windows->chartWindow()->isVisible());
        // QTRY_ because the dialogs leave the window set only after their closes are processed.
        QTRY_VERIFY(!p.windows->settingsDialog() && !p.windows->reminderPopup() && !p.windows->aboutBox() &&
                    !p.windows->historyWindow());
        // The run time: the minute before the exit, after the hours of work
        // that brought the pop-up.
        QCOMPARE(p.read("runtime", "alltime"),
                 QString::number(open == QLatin1String("popup") ? 3 * 3600 + 1 + 60 : 60));
        if (open == QLatin1String("chart"))
            QCOMPARE(p.read("runtime", "usetime"), QStringLiteral("60"));
        // Events queued during the exit are run, to make sure none of them shows the main window
        // again.
        QCoreApplication::processEvents();
        QVERIFY(!w.isVisible());
    }

    // Each window offers only the title-bar buttons it has: the main window
    // minimize and close, the settings dialog close, the about box none.
    void titleBarButtons()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        w.mnuConfig->trigger();
        w.mnuAbout->trigger();
        // One row per window: which title-bar buttons it must offer.
        struct Expected
        {
            QWidget *window;
            bool minimize, close;
        };
        for (const Expected &e : {Expected{&w, true, true}, Expected{p.windows->settingsDialog(), false, true},
                                  Expected{p.windows->aboutBox(), false, false}}) {
            QVERIFY(e.window);
            const Qt::WindowFlags f = e.window->windowFlags();
            const QString name = e.window->objectName();
            // CustomizeWindowHint makes the window system show only the buttons whose hints are
            // set.
            QVERIFY2(f.testFlag(Qt::CustomizeWindowHint), qPrintable(name));
            QVERIFY2(f.testFlag(Qt::WindowTitleHint), qPrintable(name));
            QVERIFY2(!f.testFlag(Qt::WindowMaximizeButtonHint), qPrintable(name));
            QCOMPARE(f.testFlag(Qt::WindowMinimizeButtonHint), e.minimize);
            QCOMPARE(f.testFlag(Qt::WindowCloseButtonHint), e.close);
        }
    }

    // A dialog minimized by the window manager all the same is never lost:
    // 设置 and 关于 bring the same window back to view.
    void dialogsComeBackFromMinimized()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        QTest::mouseClick(w.LabConfig, Qt::LeftButton);
        // QPointer reads as null if the dialog is deleted, so the identity check below cannot
        // compare a dangling pointer.
        QPointer<configform> settings = p.windows->settingsDialog();
        QVERIFY(settings);
        settings->showMinimized();
        QTRY_VERIFY(settings->isMinimized());
        w.mnuConfig->trigger();
        // The same object comes back, not a second dialog.
        QCOMPARE(p.windows->settingsDialog(), settings.data());
        QVERIFY(settings->isVisible() && !settings->isMinimized());
        QVERIFY(p.state.ConfigOpen);

        w.mnuAbout->trigger();
        QPointer<aboutus> about = p.windows->aboutBox();
        QVERIFY(about);
        about->showMinimized();
        QTRY_VERIFY(about->isMinimized());
        w.mnuAbout->trigger();
        QCOMPARE(p.windows->aboutBox(), about.data());
        QVERIFY(about->isVisible() && !about->isMinimized());
    }

    // The LED digits are controls: the pointer over them changes no hint,
    // and a press there starts no drag.
    void ledDigitsAreControls()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        MoveOver(w.comStart);
        // The hint from comStart is the one that must stay while the pointer is over each digit.
        const QString hint = w.labTip->text();
        QVERIFY(!hint.isEmpty());
        for (QLabel *digit : w.imgLED) {
            MoveOver(digit);
            QCOMPARE(w.labTip->text(), hint);
        }
        const QPoint before = w.pos();
        QLabel *units = w.imgLED[1];
        // The same press, move and release that drags the window from the bare window leaves it in
        // place here.
        QTest::mousePress(units, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QMouseEvent drag(QEvent::MouseMove, QPointF(25, 25), units->mapToGlobal(QPointF(25, 25)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(units, &drag);
        QTest::mouseRelease(units, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
        QCOMPARE(w.pos(), before);
    }

    // Every window from the keyboard alone: a key on a control (or the
    // window) and what it does. Each window is brought in front first, as
    // the user's click or Alt+Tab would.
    void keyboard_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control"); // the focus; empty: what the window gives it
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        // Return and Space act alike on the clickable controls; Enter rows use the keypad key.
        QTest::newRow("LED digits, Enter") << "main"
                                           << "ledButton" << int(Qt::Key_Return) << "history";
        QTest::newRow("LED digits, Space") << "main"
                                           << "ledButton" << int(Qt::Key_Space) << "history";
        QTest::newRow("软件设置, Enter") << "main"
                                         << "LabConfig" << int(Qt::Key_Enter) << "settings";
        QTest::newRow("软件设置, Space") << "main"
                                         << "LabConfig" << int(Qt::Key_Space) << "settings";
        QTest::newRow("手动模式, Enter") << "main"
                                         << "Comhand" << int(Qt::Key_Return) << "chart";
        QTest::newRow("a headline, Enter") << "main"
                                           << "Lablinebold4" << int(Qt::Key_Return) << "link";
        // Rows for the settings dialog: Escape drops the changed choice, Enter stores it and
        // closes, and each button acts as itself.
        QTest::newRow("settings, Escape") << "settings"
                                          << "" << int(Qt::Key_Escape) << "closed";
        QTest::newRow("settings, Escape in a list") << "settings"
                                                    << "nexts" << int(Qt::Key_Escape) << "closed";
        QTest::newRow("settings, Enter") << "settings"
                                         << "" << int(Qt::Key_Return) << "stored+closed";
        QTest::newRow("settings, Enter in a list") << "settings"
                                                   << "nexts" << int(Qt::Key_Enter) << "stored+closed";
        QTest::newRow("settings, Enter on 取 消") << "settings"
                                                  << "comd2" << int(Qt::Key_Return) << "closed";
        QTest::newRow("settings, Enter on 应 用") << "settings"
                                                  << "comd3" << int(Qt::Key_Return) << "stored";
        QTest::newRow("settings, Enter on 提醒方式") << "settings"
                                                     << "comMore" << int(Qt::Key_Return) << "second page";
        QTest::newRow("about, Escape") << "about"
                                       << "" << int(Qt::Key_Escape) << "closed";
        QTest::newRow("about, Enter") << "about"
                                      << "" << int(Qt::Key_Return) << "closed";
        QTest::newRow("about, Enter on the link") << "about"
                                                  << "Label2" << int(Qt::Key_Return) << "link";
        QTest::newRow("history, Escape") << "history"
                                         << "" << int(Qt::Key_Escape) << "closed";
        // Escape and a plain Enter on the pop-up both close it without a snooze; Enter on a button
        // does what that button does.
        QTest::newRow("pop-up, Escape") << "popup"
                                        << "" << int(Qt::Key_Escape) << "closed";
        QTest::newRow("pop-up, Escape on 稍后提醒") << "popup"
                                                    << "ComLater" << int(Qt::Key_Escape) << "closed";
        QTest::newRow("pop-up, Enter") << "popup"
                                       << "" << int(Qt::Key_Return) << "closed";
        QTest::newRow("pop-up, Enter on 稍后提醒") << "popup"
                                                   << "ComLater" << int(Qt::Key_Return) << "snoozed";
        QTest::newRow("pop-up, Enter on 打开主窗口") << "popup"
                                                     << "ComOK" << int(Qt::Key_Return) << "main";
    }
    void keyboard()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, effect);
        // nexts=1 makes the pop-up due after an hour, and gives the settings rows a value to
        // change from 1 to 2.
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = p.window();
        p.controller->Load(false);
        QWidget *target = &w;
        if (window == QLatin1String("settings")) {
            w.mnuConfig->trigger();
            target = p.windows->settingsDialog();
            // A choice to store or drop: every 2 hours in place of 1.
            QTest::keyClick(target->findChild<QWidget *>("nexts"), Qt::Key_Down);
        } else if (window == QLatin1String("about")) {
            w.mnuAbout->trigger();
            target = p.windows->aboutBox();
        } else if (window == QLatin1String("history")) {
            w.mnuHistory->trigger();
            target = p.windows->historyWindow();
        } else if (window == QLatin1String("popup")) {
            w.hide();
            Work(p, 3601);
            target = p.windows->reminderPopup();
        }
        QVERIFY(target);
        // The guard turns null if the window is deleted, which the "snoozed" and "main" rows wait
        // for.
        QPointer<QWidget> shown = target;
        // Key clicks go to the active window, so each window is activated and awaited first.
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        // With no control named, the key goes to whatever focus the window gave itself, or to the
        // window if it has none.
        QWidget *focus = control.isEmpty() ? target->focusWidget() : target->findChild<QWidget *>(control);
        QVERIFY2(focus || control.isEmpty(), qPrintable(control));
        if (focus) {
            focus->setFocus(Qt::TabFocusReason);
            // QTRY_ because the focus change can arrive through the event loop.
            QTRY_COMPARE(QApplication::focusWidget(), focus);
        }
        // Gives headline 4 a URL, so the "link" row has something to open.
        p.state.FeedItems[4].url = QStringLiteral("http://www.example.test/four");
        // Key_Enter is the keypad key, so it is sent with KeypadModifier as a real keypad press
        // would be.
        QTest::keyClick(focus ? focus : target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        if (effect == QLatin1String("history")) {
            QVERIFY(p.windows->historyWindow() && p.windows->historyWindow()->isVisible());
        } else if (effect == QLatin1String("settings")) {
            QVERIFY(p.windows->settingsDialog() && p.windows->settingsDialog()->isVisible());
        } else if (effect == QLatin1String("chart")) {
            QVERIFY(p.state.ChartShowing);
        } else if (effect == QLatin1String("link")) {
            QCOMPARE(p.opener.opened.size(), 1);
        } else if (effect == QLatin1String("closed")) {
            QTRY_VERIFY(!shown || !shown->isVisible());
            QVERIFY(!p.state.ConfigOpen);
            // A close without storing leaves nexts at its old value of 1.
            QCOMPARE(p.read("basec", "nexts"), QStringLiteral("1"));
            // Closing the pop-up sets the reminder further out than a snooze's 600 seconds.
            if (window == QLatin1String("popup")) // as 不了下次吧: the reminder is not brought back soon
                QVERIFY(p.controller->rests().reminder().next() > p.clock.now().addSecs(600));
        } else if (effect == QLatin1String("stored") || effect == QLatin1String("stored+closed")) {
            QCOMPARE(p.read("basec", "nexts"), QStringLiteral("2"));
            if (effect == QLatin1String("stored")) {
                // The apply button stores the change but leaves the dialog open.
                QVERIFY(shown && shown->isVisible());
            } else {
                QTRY_VERIFY(!shown || !shown->isVisible());
                QVERIFY(!p.state.ConfigOpen);
            }
        } else if (effect == QLatin1String("second page")) {
            QVERIFY(static_cast<configform *>(target)->secondPageShown());
        } else if (effect == QLatin1String("snoozed")) {
            // The snoozed pop-up is deleted, so the guard goes null.
            QTRY_VERIFY(!shown);
            QCOMPARE(p.controller->rests().reminder().next(), p.clock.now().addSecs(600));
        } else if (effect == QLatin1String("main")) {
            QTRY_VERIFY(!shown);
            QVERIFY(w.isVisible());
        } else {
            QFAIL(qPrintable("no such effect: " + effect));
        }
    }

    // Tab goes through each window in the order it reads.
    void tabOrder_data()
    {
        // Each list starts and ends with the same control: one more Tab wraps round to the first.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("main") << "main"
                              << QStringList{"ledButton",     "LabConfig",     "comStart",     "Comhand",
                                             "ComHide",       "Lablinebold8",  "Lablinebold9", "Lablinebold10",
                                             "Lablinebold11", "Lablinebold12", "ImgAD",        "Imgbizhi",
                                             "LabImgText",    "Lablinebold0",  "Lablinebold1", "Lablinebold2",
                                             "Lablinebold3",  "Lablinebold4",  "Lablinebold5", "Lablinebold6",
                                             "Lablinebold7",  "ledButton"};
        QTest::newRow("settings") << "settings" << QStringList{"nexts",   "warnbefore", "autohideButtom_1",
                                                               "delay",   "wstart_1",   "minop_0",
                                                               "comMore", "comd1",      "comd2",
                                                               "comd3",   "nexts"};
        QTest::newRow("settings, second page")
            << "second page"
            << QStringList{"breakmin", "fullwait_0", "dndwait_0", "callwait_0", "mubiao", "micromin", "microsec",
                           "lang",     "comMore",    "comd1",     "comd2",      "comd3",  "breakmin"};
        // With micro-rests off their length is greyed, and Tab passes it by.
        QTest::newRow("settings, second page, micro-rests off")
            << "second page, off"
            << QStringList{"breakmin", "fullwait_0", "dndwait_0", "callwait_0", "mubiao", "micromin",
                           "lang",     "comMore",    "comd1",     "comd2",      "comd3",  "breakmin"};
        QTest::newRow("about") << "about" << QStringList{"Command1", "Label2", "Command1"};
        QTest::newRow("pop-up") << "popup" << QStringList{"ComCancel", "ComLater", "ComOK", "ComCancel"};
    }
    void tabOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        // micromin=20 turns micro-rests on; the "off" row leaves it out, so the micro-rest length
        // is greyed.
        Program p(QByteArray("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n") +
                  (window == QLatin1String("second page, off") ? "" : "micromin=20\r\n"));
        mainform &w = p.window();
        p.controller->Load(false);
        QWidget *target = &w;
        // Both settings rows and second-page rows open the dialog; the second-page rows also
        // switch its page.
        if (window.startsWith(QLatin1String("settings")) || window.startsWith(QLatin1String("second page"))) {
            w.mnuConfig->trigger();
            target = p.windows->settingsDialog();
            if (window.startsWith(QLatin1String("second page")))
                p.windows->settingsDialog()->showSecondPage(true);
        } else if (window == QLatin1String("about")) {
            w.mnuAbout->trigger();
            target = p.windows->aboutBox();
        } else if (window == QLatin1String("popup")) {
            w.hide();
            Work(p, 3601);
            target = p.windows->reminderPopup();
        }
        QVERIFY(target);
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        // Focus goes to the first control by a tab reason; then Tab is pressed once per remaining
        // entry.
        target->findChild<QWidget *>(order.first())->setFocus(Qt::TabFocusReason);
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            // The key goes to the current focus widget, as a real Tab would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }

    void settingsHideAndBringBackTheWindow()
    {
        Program p;
        mainform &w = p.window();
        p.controller->Load(false);
        QTest::mouseClick(w.LabConfig, Qt::LeftButton);
        // Opening the settings from LabConfig hides the main window while the dialog is open.
        QVERIFY(!w.isVisible());
        QVERIFY(p.windows->settingsDialog());
        QVERIFY(p.state.ConfigOpen);
        p.windows->settingsDialog()->close();
        QVERIFY(!p.state.ConfigOpen);
        // Closing the dialog clears ConfigOpen and shows the main window again.
        QVERIFY(w.isVisible());
    }
};

// QTEST_MAIN makes the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainform)
#include "tst_mainform.moc"
