#include "logic/feed/feedloader.h"
#include "logic/history/historyrecorder.h"
#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/product.h"
#include "state/rwini.h"
#include "state/sqlhistorystore.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include "platform/network_qt.h"
#include <QTest>

#include <memory>

namespace {

const QDateTime Start(QDate(2026, 12, 13), QTime(9, 30, 0));
const QByteArray Basec = "delay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";

// One program with fake windows: its folder with the data set, its settings,
// a manual clock and the controller; with a history when asked, in memory or
// in the program folder, whose problems go to the controller.
struct Program
{
    enum History { NoHistory, HistoryInMemory, HistoryFile };
    explicit Program(const QByteArray &basec = Basec, History history = NoHistory)
        : clock(Start)
    {
        folder.write("config.ini", "[basec]\r\n" + basec);
        init(history);
    }
    explicit Program(History history, const QByteArray &historyFile)
        : clock(Start)
    {
        folder.write("config.ini", "[basec]\r\n" + Basec);
        folder.write("history.db", historyFile);
        init(history);
    }
    void init(History history)
    {
        ini = std::make_unique<Rwini>(folder.path());
        ProgramDeps deps{state,
                         clock,
                         *ini,
                         folder.path(),
                         QStringLiteral("www.example.test"),
                         QStringLiteral("127.0.0.1:9"),
                         opener,
                         *network,
                         connectivity,
                         5};
        if (history != NoHistory) {
            store = std::make_unique<SqlHistoryStore>(history == HistoryFile ? HistoryStore::PathBeside(*ini)
                                                                             : HistoryStore::InMemory());
            recorder = std::make_unique<HistoryRecorder>(*store, clock, state);
            deps.history = recorder.get();
        }
        controller = std::make_unique<ProgramController>(deps, windows);
        if (store)
            store->setProblemHandler([this](const QString &message) { controller->ReportProblem(message); });
    }
    QString read(const char *section, const char *key) { return ini->ReadIni(section, key, QString()); }
    // Heartbeats, one second apart as the real ones: a longer step of the
    // clock between two would be a machine that slept.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1);
            controller->tick();
        }
    }
    // What the chart window does when its run ends.
    void chartEnds()
    {
        state.ChartShowing = false;
        controller->ChartClosed();
    }
    const RemindClock &reminder() const { return controller->rests().reminder(); }

    TestFolder folder{TestFolder::WithDataSet};
    ManualClock clock;
    AppState state;
    RecordingOpener opener;
    const std::unique_ptr<NetworkAccess> network = MakeQtNetworkAccess();
    FixedConnectivity connectivity{false};
    FakeWindows windows{state};
    std::unique_ptr<Rwini> ini;
    std::unique_ptr<SqlHistoryStore> store;
    std::unique_ptr<HistoryRecorder> recorder;
    std::unique_ptr<ProgramController> controller;
};

QStringList RunsIn(HistoryStore &store)
{
    QStringList out;
    for (const HistoryRun &r : store.runs())
        out << QStringLiteral("%1 %2s %3 %4")
                   .arg(r.start.time().toString())
                   .arg(r.seconds)
                   .arg(r.mode == HistoryRun::Mode::Manual ? "manual" : "countdown")
                   .arg(r.end == HistoryRun::End::User         ? "user"
                        : r.end == HistoryRun::End::ProgramEnd ? "exit"
                                                               : "ran out");
    return out;
}

} // namespace

class TestProgramController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startUp()
    {
        Program p;
        p.controller->Load(false);
        QVERIFY(p.windows.trayIcon);
        QVERIFY(p.windows.heartbeat);
        QVERIFY(p.windows.centred);
        QCOMPARE(p.windows.led, QStringLiteral("0.0"));
        QCOMPARE(p.windows.feedShown, 1);
        QCOMPARE(p.windows.main(), QStringLiteral("shown"));
        QVERIFY(!p.windows.paused);
        QCOMPARE(p.windows.tip, ProductName());
        QCOMPARE(p.state.RemindHours, 3);
        QCOMPARE(p.reminder().elapsed(), 0);
        QCOMPARE(p.reminder().next(), Start.addSecs(3 * 3600));
        QVERIFY(!p.state.ConfigOpen);
        QCOMPARE(p.read("runtime", "starttime"), DateText::DateTimeText(Start));
        // The default feed, read before the panel is drawn.
        QCOMPARE(p.state.FeedItems[AdvertRow].title, QStringLiteral("defaultxml"));
    }

    // A download killed while saving leaves a temporary file; the next
    // start removes it, and nothing of the user's beside it.
    void startRemovesADownloadsLeftovers()
    {
        Program p;
        p.folder.write(QStringLiteral("web/xml/.news.xml.quellmor-tmp-k1LLed"), "<?xml");
        p.folder.write(QStringLiteral("web/xml/news.xml.backup"), "<?xml");
        p.controller->Load(false);
        QVERIFY(!QFileInfo::exists(p.folder.file(QStringLiteral("web/xml/.news.xml.quellmor-tmp-k1LLed"))));
        QVERIFY(QFileInfo::exists(p.folder.file(QStringLiteral("web/xml/news.xml.backup"))));
        QVERIFY(QFileInfo::exists(p.folder.file(QStringLiteral("web/xml/defaultNews.xml"))));
    }

    void badSettingsStillStart()
    {
        Program p("delay=\r\nnexts=abc\r\nwstart=maybe\r\nminop=\r\nautohide=2x\r\n");
        p.controller->Load(false);
        QVERIFY(p.windows.shown);
        QCOMPARE(p.state.DelayMinutes, 5);
        QCOMPARE(p.state.RemindHours, 1);
        QCOMPARE(p.state.AutoStart, false);
        QCOMPARE(p.state.MinimizeToTray, true);
        QCOMPARE(p.state.AutoHidePopup, true);
        QCOMPARE(p.read("basec", "nexts"), QStringLiteral("abc"));
    }

    // Started by the session: hidden in the tray; with no tray in time,
    // minimized on the taskbar; a tray that appears meanwhile ends the wait.
    void startUpBySystem_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<int>("trayAfter"); // heartbeats until a tray appears; -1 never
        QTest::addColumn<bool>("minimized");
        QTest::newRow("tray there") << true << -1 << false;
        QTest::newRow("no tray") << false << -1 << true;
        QTest::newRow("tray comes in time") << false << 3 << false;
    }
    void startUpBySystem()
    {
        QFETCH(bool, tray);
        QFETCH(int, trayAfter);
        QFETCH(bool, minimized);
        Program p;
        p.windows.tray = tray;
        p.controller->Load(true);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QCOMPARE(p.reminder().elapsed(), 3 * 3600 - 3600);
        QCOMPARE(p.reminder().next(), Start.addSecs(3600));
        for (int i = 0; i < 4; ++i) { // the wait is five seconds here
            if (i == trayAfter)
                p.windows.tray = true;
            p.ticks(1);
        }
        QVERIFY(!p.windows.shown);
        p.ticks(10);
        QCOMPARE(p.windows.main(), minimized ? QStringLiteral("minimized") : QStringLiteral("hidden"));

        // The first reminder comes 3601 seconds after the start.
        p.ticks(3600 - 14);
        QCOMPARE(p.windows.main(), minimized ? QStringLiteral("minimized") : QStringLiteral("hidden"));
        QCOMPARE(p.windows.popupsShown, 0);
        p.ticks(1);
        // A minimized window is brought back rather than a pop-up opened.
        QCOMPARE(p.windows.main(), minimized ? QStringLiteral("shown in front, focus comStart") : QStringLiteral("hidden"));
        QCOMPARE(p.windows.popupsShown, minimized ? 0 : 1);
    }

    // A left click on the tray icon and mnuShow take the same decision; the
    // menu only restores a minimized window, and leaves the pop-up.
    void trayClickAndToggle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("configOpen");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("popupAfterToggle");
        const QString front = QStringLiteral("shown in front, focus comStart");
        QTest::newRow("shown") << "shown" << false << true << "hidden"
                               << "hidden" << true;
        QTest::newRow("shown, no tray") << "shown" << false << false << "minimized"
                                        << "minimized" << true;
        QTest::newRow("shown, settings open") << "shown" << true << true << "hidden"
                                              << "hidden" << true;
        QTest::newRow("hidden") << "hidden" << false << true << front << front << false;
        QTest::newRow("hidden, settings open") << "hidden" << true << true << "hidden"
                                               << "hidden" << true;
        QTest::newRow("minimized") << "minimized" << false << true << front << "shown, focus comStart" << true;
        QTest::newRow("minimized, settings open") << "minimized" << true << true << "minimized"
                                                  << "minimized" << true;
    }
    void trayClickAndToggle()
    {
        QFETCH(QString, before);
        QFETCH(bool, configOpen);
        QFETCH(bool, tray);
        QFETCH(QString, click);
        QFETCH(QString, toggle);
        QFETCH(bool, popupAfterToggle);
        for (bool byMenu : {false, true}) {
            Program p;
            p.windows.tray = tray;
            p.controller->Load(false);
            p.windows.shown = before != QLatin1String("hidden");
            p.windows.minimized = before == QLatin1String("minimized");
            p.windows.popup = true;
            p.state.ConfigOpen = configOpen;
            p.ini->WriteIni("runtime", "baifenbi", "7");
            if (byMenu)
                p.controller->ToggleShow();
            else
                p.controller->TrayClicked();
            const QString seen = byMenu ? toggle : click;
            QCOMPARE(p.windows.main(), seen);
            const bool cameForward = seen.contains(QLatin1String("focus"));
            // The pop-up goes when the window comes forward from the tray.
            QCOMPARE(p.windows.popup, byMenu ? popupAfterToggle : !cameForward);
            // Showing again refreshes the percentage (run log code 3).
            QCOMPARE(p.read("runtime", "baifenbi"), cameForward ? QStringLiteral("0") : QStringLiteral("7"));
        }
    }

    void chartRun()
    {
        Program p("delay=3\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        p.controller->Load(false);
        p.controller->HideToTray();
        p.ticks(820);
        QCOMPARE(p.reminder().elapsed(), 820);
        const QString before = p.read("runtime", "startshow");
        p.controller->StartChart(true);
        QVERIFY(!p.windows.heartbeat);
        QCOMPARE(p.windows.chartsShown, 1);
        QVERIFY(p.state.ChartShowing);
        QCOMPARE(p.state.ChartSeconds, 180);
        QCOMPARE(p.reminder().elapsed(), 0);
        // The run's start is written once the chart is on the screen, with
        // the click's time.
        QCOMPARE(p.read("runtime", "startshow"), before);
        p.clock.advance(1);
        p.windows.led.clear();
        p.controller->ChartOnScreen();
        QCOMPARE(p.windows.led, QStringLiteral("0.0"));
        QCOMPARE(p.read("runtime", "startshow"), DateText::DateTimeText(Start.addSecs(820)));
        p.windows.led.clear();
        p.controller->ChartOnScreen(); // once a run
        QCOMPARE(p.windows.led, QString());
        QCOMPARE(p.read("runtime", "startshow"), DateText::DateTimeText(Start.addSecs(820)));
        // While it shows: no second run over it, no settings from the tray.
        p.state.ChartSeconds = 100;
        p.controller->StartChart(false);
        p.controller->OpenSettings(true);
        QCOMPARE(p.windows.chartsShown, 1);
        QCOMPARE(p.windows.dialogs, QStringList());
        QVERIFY(!p.state.ConfigOpen);
        QCOMPARE(p.state.ChartSeconds, 100);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));

        p.clock.advance(179); // 180 s after the click
        p.chartEnds();
        QCOMPARE(p.windows.led, QStringLiteral("18.0"));
        QVERIFY(p.windows.heartbeat);
        QCOMPARE(p.windows.main(), QStringLiteral("shown in front, focus ComHide"));
        QCOMPARE(p.read("runtime", "usetime"), QStringLiteral("180"));
        QCOMPARE(p.read("runtime", "baifenbi"), QStringLiteral("18")); // 180 of 1000 seconds

        // A run asked for from the tray (its menu, a middle click, a
        // notification) leaves the main window as it was: hidden stays
        // hidden, and the keyboard goes back where it was.
        p.controller->HideToTray();
        p.controller->StartChart(true, ProgramController::ChartFrom::Elsewhere);
        QCOMPARE(p.windows.chartsShown, 2);
        p.clock.advance(180);
        p.chartEnds();
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QVERIFY(p.windows.heartbeat);

        // A manual run that ends while the settings dialog is open leaves the
        // main window where it is.
        p.controller->StartChart(false);
        QCOMPARE(p.state.ChartSeconds, -1);
        p.state.ConfigOpen = true;
        p.windows.shown = false;
        p.chartEnds();
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QVERIFY(p.windows.heartbeat);
    }

    void feedRefreshDuringARun()
    {
        Program p;
        p.controller->Load(false);
        // The default feed is not newer than the one seen: no pictures to fetch.
        p.ini->WriteIni("runlog", "newdata", "2030/1/1");
        p.controller->StartChart(true);
        const int asked = p.connectivity.asked();
        p.controller->ChartFeedRefreshDue(); // offline: the default feed, read at once
        QVERIFY(!p.controller->feedLoader().busy());
        QCOMPARE(p.state.FeedFile, DefaultFeedFile);
        QCOMPARE(p.connectivity.asked(), asked + 1); // the network load asks; a local one would not
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("popup");
        QTest::newRow("in the tray") << "hidden"
                                     << "hidden" << true;
        QTest::newRow("shown") << "shown"
                               << "shown in front, focus comStart" << false;
        QTest::newRow("minimized") << "minimized"
                                   << "shown in front, focus comStart" << false;
    }
    void reminders()
    {
        QFETCH(QString, main);
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        p.controller->Load(false);
        p.windows.shown = main != QLatin1String("hidden");
        p.windows.minimized = main == QLatin1String("minimized");
        const int feedShown = p.windows.feedShown;
        p.ticks(3600);
        QCOMPARE(p.windows.main(), main);
        QVERIFY(!p.windows.popup);
        QCOMPARE(p.windows.tip, QStringLiteral("Quellmor电脑版 - 下次提醒：10:30"));
        p.ticks(1);
        QTEST(p.windows.main(), "after");
        QTEST(p.windows.popup, "popup");
        // Where the main window reminds, its note says so with the time.
        QFETCH(bool, popup);
        QCOMPARE(p.windows.note, popup ? QDateTime() : Start.addSecs(3601));
        // 稍后提醒 or a run takes the note away.
        if (!popup) {
            p.controller->PopupSnooze();
            QVERIFY(!p.windows.note.isValid());
            p.windows.note = Start;
            p.controller->StartChart(true);
            QVERIFY(!p.windows.note.isValid());
            p.state.ChartShowing = false;
            p.controller->ChartClosed();
        }
        // The default feed is read again at each reminder.
        QCOMPARE(p.windows.feedShown, feedShown + 1);
        if (popup)
            QCOMPARE(p.reminder().next(), Start.addSecs(3601 + 3600));
    }

    // The dialog holds the reminders back from its opening to its closing,
    // and the main window waits hidden meanwhile.
    void noReminderWhileTheSettingsAreOpen()
    {
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        p.controller->Load(false);
        p.controller->OpenSettings(false);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QCOMPARE(p.windows.dialogs, QStringList{"settings"});
        QCOMPARE(p.windows.active, QStringLiteral("settings"));
        QVERIFY(p.state.ConfigOpen);
        p.ticks(3700);
        QCOMPARE(p.windows.popupsShown, 0);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        p.windows.dialogs.clear();
        p.controller->SettingsClosed();
        QVERIFY(!p.state.ConfigOpen);
        QCOMPARE(p.windows.main(), QStringLiteral("shown in front"));
        p.controller->HideToTray();
        p.ticks(1); // overdue: at once
        QVERIFY(p.windows.popup);
    }

    // The dialog's choices: stored with the rules of saving, and a new
    // interval counts on from the time already counted.
    void settingsChosen()
    {
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        FakeAutostart entry;
        p.controller->Load(false);
        p.ticks(1800);
        p.controller->OpenSettings(false);
        UserSettings chosen = p.state;
        chosen.RemindHours = 2;
        chosen.DelayMinutes = 9;
        chosen.AutoStart = true;
        p.controller->SettingsChosen(chosen, entry);
        QCOMPARE(p.reminder().next(), Start.addSecs(2 * 3600));
        QCOMPARE(p.state.RemindHours, 2);
        QCOMPARE(p.read("basec", "delay"), QStringLiteral("9"));
        QCOMPARE(p.read("basec", "wstart"), QStringLiteral("True"));
        QVERIFY(entry.registered);
        QCOMPARE(p.windows.messages, QStringList());

        // An entry that cannot be written is told in a box of its own, which
        // the dialog's closing leaves.
        entry.registered = false;
        entry.refuse = true;
        p.controller->SettingsChosen(chosen, entry);
        QCOMPARE(p.read("basec", "wstart"), QStringLiteral("False"));
        QCOMPARE(p.windows.messages.size(), 1);
        QVERIFY(p.windows.messages[0].startsWith(QStringLiteral("box alone: ")));
    }

    void settingsAndAboutFromTheTrayMenu()
    {
        Program p;
        p.controller->Load(false);
        p.windows.popup = true;
        p.controller->OpenSettings(true);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QVERIFY(!p.windows.popup);
        QCOMPARE(p.windows.dialogs, QStringList{"settings"});
        p.windows.popup = true;
        p.controller->OpenAbout();
        QVERIFY(!p.windows.popup);
        QCOMPARE(p.windows.dialogs, (QStringList{"settings", "about"}));
        QCOMPARE(p.windows.active, QStringLiteral("about"));
    }

    // The pop-up's button shows the window as it was left, without taking
    // the keyboard from the pop-up.
    void popupOpensTheMainWindowAsItWas_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("after");
        QTest::newRow("hidden") << false << "shown, focus comStart";
        QTest::newRow("hidden while minimized") << true << "minimized";
    }
    void popupOpensTheMainWindowAsItWas()
    {
        QFETCH(bool, minimized);
        Program p;
        p.controller->Load(true);
        p.windows.minimized = minimized;
        p.controller->PopupOpenMain();
        QTEST(p.windows.main(), "after");
        QVERIFY(p.windows.shown);
    }

    void closeByTheUser_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QByteArray>("minop");
        QTest::addColumn<bool>("kept");
        QTest::newRow("close box, to the tray") << true << QByteArray("True") << true;
        QTest::newRow("close box, minop off") << true << QByteArray("False") << false;
        QTest::newRow("closed by the program") << false << QByteArray("True") << false;
    }
    void closeByTheUser()
    {
        QFETCH(bool, byUser);
        QFETCH(QByteArray, minop);
        QFETCH(bool, kept);
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=" + minop + "\r\nautohide=True\r\n");
        p.controller->Load(false);
        p.clock.advance(125);
        QCOMPARE(p.controller->MainCloseRequested(byUser), !kept);
        QCOMPARE(p.windows.ended, !kept);
        QCOMPARE(p.windows.trayIcon, kept);
        QCOMPARE(p.windows.shown, false);
        if (!kept)
            QCOMPARE(p.read("runtime", "alltime"), QStringLiteral("125"));
    }

    // The orderly end: the run log closed once and before the chart's run
    // (the chart's own closing adds its time afterwards), the tray icon taken
    // away, every other window closed, and nothing shown again.
    void exitLeavesNothing_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::newRow("chart closed") << false;
        QTest::newRow("chart showing") << true;
    }
    void exitLeavesNothing()
    {
        QFETCH(bool, chart);
        Program p;
        p.controller->Load(false);
        p.controller->OpenAbout();
        p.controller->OpenSettings(false);
        if (chart) {
            p.controller->StartChart(false);
            p.controller->ChartOnScreen();
        }
        p.clock.advance(60);
        p.controller->Exit();
        QVERIFY(p.windows.ended);
        QVERIFY(!p.windows.heartbeat);
        QVERIFY(!p.windows.trayIcon);
        QCOMPARE(p.windows.led, QStringLiteral("0.0"));
        QCOMPARE(p.windows.dialogs, QStringList());
        QVERIFY(!p.state.ChartShowing);
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QCOMPARE(p.read("runtime", "alltime"), QStringLiteral("60"));
        // What the closing windows report afterwards brings nothing back.
        p.controller->ChartClosed();
        p.controller->SettingsClosed();
        p.controller->ActivateFromOtherStart();
        p.controller->Exit();
        QCOMPARE(p.windows.main(), QStringLiteral("hidden"));
        QVERIFY(!p.windows.heartbeat);
        QVERIFY(!p.state.ConfigOpen);
        QCOMPARE(p.read("runtime", "alltime"), QStringLiteral("60"));
    }

    void anotherStartBringsTheWindowForward()
    {
        Program p;
        p.controller->Load(true);
        p.windows.shown = true;
        p.windows.minimized = true;
        p.controller->ActivateFromOtherStart();
        QCOMPARE(p.windows.main(), QStringLiteral("shown in front"));
    }

    void links()
    {
        Program p;
        p.controller->Load(false);
        p.state.FeedItems[4].url = QStringLiteral("http://www.example.test/four");
        p.controller->OpenFeedLink(4);
        p.controller->OpenFeedLink(15); // no such row
        p.controller->OpenFeedLink(-1);
        p.controller->OpenWebSite();
        QCOMPARE(p.opener.opened, (QList<QUrl>{QUrl("http://www.example.test/four"), QUrl("http://www.example.test")}));
    }

    void problemsAreTold_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("trayMessages");
        QTest::addColumn<QString>("told");
        QTest::newRow("a window in front") << true << true << "box over: x";
        QTest::newRow("in the tray") << false << true << "tray: x";
        QTest::newRow("no balloon to be had") << false << false << "box alone: x";
    }
    void problemsAreTold()
    {
        QFETCH(bool, front);
        QFETCH(bool, trayMessages);
        QFETCH(QString, told);
        Program p;
        p.windows.front = front;
        p.windows.trayMessages = trayMessages;
        p.controller->ReportProblem(QStringLiteral("x"));
        QCOMPARE(p.windows.messages, QStringList{told});
    }

    // A downloaded feed that cannot be saved reaches the user by the same
    // way, once while it lasts.
    void feedProblemsAreTold()
    {
        Program p;
        p.windows.front = false;
        p.windows.trayMessages = true;
        FeedDownloader &downloader = p.controller->feedLoader().downloader();
        downloader.tell(FeedDownloader::Problem::FeedNotSaved, QStringLiteral("x"));
        downloader.tell(FeedDownloader::Problem::FeedNotSaved, QStringLiteral("x"));
        QCOMPARE(p.windows.messages, QStringList{"tray: x"});
    }

    // The history hears of each run, how it ended, and the program's run
    // time.
    void historyHearsTheProgramsMoments()
    {
        Program p(Basec, Program::HistoryInMemory);
        p.controller->Load(false);
        p.clock.advance(60);
        p.controller->StartChart(true);
        p.controller->ChartOnScreen();
        p.clock.advance(300);
        p.state.ChartSeconds = 0; // the countdown ran out
        p.chartEnds();
        // The next two end before their first paint is reported (a kill of
        // the window, the program's end): each counts from its click all
        // the same.
        p.controller->StartChart(false);
        p.clock.advance(30);
        p.state.ChartSeconds = -31;
        p.chartEnds();
        p.controller->StartChart(true);
        p.clock.advance(10);
        p.state.ChartSeconds = 290;
        p.controller->Exit();
        // The chart window's own closing comes after the end: it adds nothing.
        p.controller->ChartClosed();
        QCOMPARE(RunsIn(*p.store), (QStringList{"09:31:00 300s countdown ran out", "09:36:00 30s manual user",
                                                "09:36:30 10s countdown exit"}));
        QCOMPARE(p.store->days(), (QList<HistoryDay>{{Start.date(), 400, 340, 10}}));
        QCOMPARE(p.windows.messages, QStringList());
    }

    // A history database damaged before the start is set aside at the start
    // and a new one made; the user is told once, and charts run as ever.
    void damagedHistoryAtTheStart()
    {
        QByteArray noise(4096, Qt::Uninitialized);
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        Program p(Program::HistoryFile, noise);
        p.windows.tray = true;
        p.controller->Load(true);
        QCOMPARE(p.windows.messages.size(), 1);
        QVERIFY2(p.windows.messages[0].startsWith("tray: 用眼记录文件") &&
                     p.windows.messages[0].contains(QStringLiteral("已改名为")),
                 qPrintable(p.windows.messages[0]));
        QCOMPARE(p.folder.read("history.db.damaged"), noise);

        for (int run = 0; run < 2; ++run) {
            p.controller->StartChart(true);
            QVERIFY(p.state.ChartShowing);
            QCOMPARE(p.windows.chartsShown, run + 1);
            p.controller->ChartOnScreen();
            p.clock.advance(300);
            p.state.ChartSeconds = 0;
            p.chartEnds();
            QCOMPARE(p.windows.main(), QStringLiteral("shown in front, focus ComHide"));
        }
        QCOMPARE(RunsIn(*p.store), (QStringList{"09:30:00 300s countdown ran out", "09:35:00 300s countdown ran out"}));
        QCOMPARE(p.windows.messages.size(), 1);
        p.controller->Exit();
        QCOMPARE(p.windows.messages.size(), 1);
    }

    // A problem found while the chart covers the screen is told over the
    // main window once the run ends, not over the chart.
    void problemsWaitForTheChartsEnd()
    {
        Program p;
        p.controller->Load(false);
        p.controller->StartChart(true);
        p.controller->ChartOnScreen();
        p.controller->ReportProblem(QStringLiteral("问题"));
        QCOMPARE(p.windows.messages, QStringList());
        p.clock.advance(300);
        p.state.ChartSeconds = 0;
        p.chartEnds();
        QCOMPARE(p.windows.messages.size(), 1);
        QVERIFY2(p.windows.messages[0].endsWith(QStringLiteral("问题")), qPrintable(p.windows.messages[0]));
    }

    void openingTheHistory()
    {
        Program p;
        p.controller->Load(false);
        p.windows.popup = true;
        p.controller->OpenHistory();
        QVERIFY(!p.windows.popup);
        QCOMPARE(p.windows.dialogs, QStringList{"history"});
        p.windows.dialogs.clear();
        // Not from the tray menu while a chart covers the screen.
        p.controller->StartChart(false);
        p.windows.popup = true;
        p.controller->OpenHistory();
        QCOMPARE(p.windows.dialogs, QStringList());
        QVERIFY(p.windows.popup);
        p.chartEnds();
        p.windows.historyProblem = QStringLiteral("窗口组件无法加载");
        p.windows.front = true;
        p.controller->OpenHistory();
        QCOMPARE(p.windows.messages, QStringList{"box over: 无法打开用眼记录：窗口组件无法加载。"});
    }
};

QTEST_GUILESS_MAIN(TestProgramController)
#include "tst_programcontroller.moc"
