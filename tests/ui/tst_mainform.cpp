#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/datetext.h"
#include "platform/openlink.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/clicklabel.h"
#include "ui/mainform.h"
#include "ui/showform.h"
#include "ui/traymodule.h"

#include <QAction>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QDateTime Start(QDate(2026, 12, 13), QTime(9, 30, 0));

// One program: its folder with the data set, its state and a main window.
struct Program
{
    explicit Program(const QByteArray &basec = "delay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n")
        : clock(Start)
    {
        folder.write("config.ini", "[basec]\r\n" + basec);
        ini = std::make_unique<Rwini>(folder.path());
        window = std::make_unique<mainform>(MainDeps{state, clock, *ini, folder.path(),
                                                     QStringLiteral("www.example.test"), QStringLiteral("127.0.0.1:9"),
                                                     opener, autostart, network, connectivity, 300});
    }
    QString read(const char *section, const char *key) { return ini->ReadIni(section, key, QString()); }

    TestFolder folder{TestFolder::WithDataSet};
    ManualClock clock;
    AppState state;
    RecordingOpener opener;
    FakeAutostart autostart;
    QNetworkAccessManager network;
    FixedConnectivity connectivity{false};
    std::unique_ptr<Rwini> ini;
    std::unique_ptr<mainform> window;
};

void MoveOver(QWidget *target)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

bool Underlined(const QLabel *label)
{
    return label->font().underline();
}

QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestMainform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void systemArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("bySystem");
        QTest::newRow("sys") << QStringList{"quellmor", "sys"} << true;
        QTest::newRow("SYS") << QStringList{"quellmor", "SYS"} << false;
        QTest::newRow("Sys") << QStringList{"quellmor", "Sys"} << false;
        QTest::newRow("none") << QStringList{"quellmor"} << false;
        QTest::newRow("sys and more") << QStringList{"quellmor", "sys", "x"} << false;
    }
    void systemArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, bySystem);
        QCOMPARE(mainform::StartedBySystem(arguments), bySystem);
    }

    void startUp()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), mainform::Title);
        QCOMPARE(w.size(), QSize(667, 451));
        QVERIFY(w.Timc->isActive());
        QCOMPARE(w.Timc->interval(), 1000);
        QCOMPARE(p.state.RemindHours, 3);
        QCOMPARE(p.state.RemindElapsed, 0);
        QCOMPARE(p.state.NextRemindTime, DateText::DateTimeText(Start.addSecs(3 * 3600)));
        QVERIFY(!p.state.ConfigOpen);
        QCOMPARE(p.read("runtime", "starttime"), DateText::DateTimeText(Start));
        QCOMPARE(w.tray()->tip(), mainform::Title);
        // The default feed is on the panel.
        QCOMPARE(p.state.FeedItems[14][0], QStringLiteral("defaultxml"));
        QVERIFY(!w.Lablinebold[0]->text().isEmpty());
        QCOMPARE(w.Lablinebold[0]->text(), p.state.FeedItems[0][0]);
        QVERIFY(!w.Imgbizhi->pixmap().isNull());
        // The LED digits show the fresh day's 0.0: nothing, 0, point, 0.
        QVERIFY(w.imgLED[0]->pixmap().isNull());
        QVERIFY(!w.imgLED[1]->pixmap().isNull());
        QVERIFY(!w.imgLED[2]->pixmap().isNull());
        // Centred by its outer size.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QTRY_VERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        QTRY_VERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void startUpBySystem()
    {
        Program p;
        mainform &w = *p.window;
        w.load(true);
        // No tray on the test platform: the window waits hidden for one to
        // appear, then minimized, and is never shown.
        QVERIFY(!w.isVisible());
        QTRY_VERIFY(w.isVisible() && w.isMinimized());
        QCOMPARE(p.state.RemindElapsed, 3 * 3600 - 3600);
        QCOMPARE(p.state.NextRemindTime, DateText::DateTimeText(Start.addSecs(3600)));
        // The first reminder comes 3601 ticks after the start.
        for (int i = 0; i < 3600; ++i)
            w.remindClock().tick();
        QVERIFY(!w.reminderPopup());
        w.remindClock().tick();
        // A minimized window is restored rather than a pop-up opened.
        QVERIFY(w.isVisible() && !w.isMinimized());
        QVERIFY(!w.reminderPopup());
    }

    void badSettingsStillStart()
    {
        Program p("delay=\r\nnexts=abc\r\nwstart=maybe\r\nminop=\r\nautohide=2x\r\n");
        p.window->load(false);
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.state.DelayMinutes, 5);
        QCOMPARE(p.state.RemindHours, 1);
        QCOMPARE(p.state.AutoStart, false);
        QCOMPARE(p.state.MinimizeToTray, true);
        QCOMPARE(p.state.AutoHidePopup, true);
        QCOMPARE(p.read("basec", "nexts"), QStringLiteral("abc"));
    }

    // mnuShow by the window's state and ConfigOpen.
    void toggle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("configOpen");
        QTest::addColumn<QString>("after");
        QTest::newRow("shown") << "shown" << false << "away";
        QTest::newRow("shown, settings open") << "shown" << true << "away";
        QTest::newRow("hidden") << "hidden" << false << "shown";
        QTest::newRow("hidden, settings open") << "hidden" << true << "hidden";
        QTest::newRow("minimized") << "minimized" << false << "shown";
        QTest::newRow("minimized, settings open") << "minimized" << true << "minimized";
    }
    void problemsAreToldOverTheWindowInFront()
    {
        Program p;
        mainform &w = *p.window;
        auto boxes = [] {
            QList<QMessageBox *> found;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                    found << box;
            }
            return found;
        };
        w.load(false);
        w.ReportProblem(QStringLiteral("无法保存设置文件"));
        QList<QMessageBox *> shown = boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->parentWidget(), &w);
        QCOMPARE(shown.first()->text(), QStringLiteral("无法保存设置文件"));
        shown.first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // In the tray with no notification area to hold a balloon: a box of
        // its own all the same, so the user learns it.
        w.HideToTray();
        w.hide();
        w.ReportProblem(QStringLiteral("无法读取设置文件"));
        shown = boxes();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first()->parentWidget());
        shown.first()->close();
    }

    void toggle()
    {
        QFETCH(QString, before);
        QFETCH(bool, configOpen);
        QFETCH(QString, after);
        Program p;
        mainform &w = *p.window;
        w.load(false);
        if (before == QLatin1String("hidden"))
            w.hide();
        else if (before == QLatin1String("minimized"))
            w.showMinimized();
        p.state.ConfigOpen = configOpen;
        p.clock.advance(600);
        w.mnuShow->trigger();
        const bool shown = w.isVisible() && !w.isMinimized();
        if (after == QLatin1String("shown")) {
            QVERIFY(shown);
            // Showing again refreshes the percentage (run log code 3).
            QCOMPARE(p.read("runtime", "baifenbi"), QStringLiteral("0"));
        } else if (after == QLatin1String("away")) {
            QVERIFY(!shown);
        } else if (after == QLatin1String("hidden")) {
            // Kept off the screen: hidden, or minimized where there is no tray.
            QVERIFY(!shown);
            QCOMPARE(w.isVisible(), w.tray()->available() ? false : true);
        } else {
            QVERIFY(w.isMinimized());
        }
    }

    void chartRunFromTheMainWindow()
    {
        Program p("delay=3\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = *p.window;
        w.load(false);
        w.hide();
        p.state.RemindElapsed = 1234;
        p.clock.advance(820);
        w.comStart->click();
        QVERIFY(w.chartWindow());
        QVERIFY(w.chartWindow()->isVisible());
        QVERIFY(p.state.ChartShowing);
        QVERIFY(!w.Timc->isActive());
        QCOMPARE(p.state.RemindElapsed, 0);
        QCOMPARE(p.state.ChartSeconds, 180);
        QCOMPARE(p.read("runtime", "startshow"), DateText::DateTimeText(Start.addSecs(820)));
        // The settings item does nothing while the chart shows.
        w.mnuConfig->trigger();
        QVERIFY(!w.settingsDialog());

        for (int i = 0; i < 179; ++i)
            w.chartWindow()->tick();
        p.clock.advance(180);
        w.chartWindow()->tick(); // the 180th tick ends the run
        QVERIFY(!p.state.ChartShowing);
        QVERIFY(!w.chartWindow()->isVisible());
        QVERIFY(w.Timc->isActive());
        QVERIFY(w.isVisible()); // back from the tray after the run
        QCOMPARE(p.read("runtime", "usetime"), QStringLiteral("180"));
        QCOMPARE(p.read("runtime", "baifenbi"), QStringLiteral("18")); // 180 of 1000 seconds
        QCOMPARE(p.state.NextRemindTime, DateText::DateTimeText(Start.addSecs(1000 + 3600)));
    }

    void reminderWithTheWindowInTheTray()
    {
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = *p.window;
        w.load(false);
        w.hide();
        for (int i = 0; i < 3601; ++i)
            w.remindClock().tick();
        QVERIFY(w.reminderPopup());
        QVERIFY(w.reminderPopup()->isVisible());
        QVERIFY(!w.isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w.reminderPopup()->geometry().bottomRight() + QPoint(1, 1),
                 screen.bottomRight() + QPoint(1, 1) - QPoint(5, 15));
        // Showing the window from the tray closes the pop-up.
        w.ShowFromTray();
        QVERIFY(w.isVisible());
        QTRY_VERIFY(!w.reminderPopup());
    }

    void reminderWithTheWindowShown()
    {
        Program p("delay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n");
        mainform &w = *p.window;
        w.load(false);
        w.showMinimized();
        for (int i = 0; i < 3601; ++i)
            w.remindClock().tick();
        QVERIFY(!w.reminderPopup());
        QVERIFY(w.isVisible() && !w.isMinimized());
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
        QTest::newRow("bare window") << ""
                                     << "下次提醒：12:30";
    }
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Program p;
        p.window->load(false);
        QWidget *target = control.isEmpty() ? p.window.get() : p.window->findChild<QWidget *>(control);
        QVERIFY(target);
        MoveOver(target);
        QCOMPARE(p.window->labTip->text(), hint);
    }

    void linkLookStaysUntilTheBareWindow()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        const QColor rest1 = TextColour(w.Lablinebold[1]);
        MoveOver(w.Lablinebold[1]);
        MoveOver(w.Lablinebold[2]);
        const QColor link(199, 84, 140);
        QVERIFY(Underlined(w.Lablinebold[1]) && Underlined(w.Lablinebold[2]));
        QCOMPARE(TextColour(w.Lablinebold[1]), link);
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[2][1]);
        MoveOver(w.ImgAD);
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[14][1]);
        MoveOver(w.Imgbizhi);
        QVERIFY(Underlined(w.LabImgText));
        QCOMPARE(w.LabLink->text(), p.state.FeedItems[13][1]);
        MoveOver(&w);
        QVERIFY(!Underlined(w.Lablinebold[1]) && !Underlined(w.Lablinebold[2]) && !Underlined(w.LabImgText));
        QCOMPARE(TextColour(w.Lablinebold[1]), rest1);
        QCOMPARE(TextColour(w.LabImgText), QColor(0x80, 0x80, 0x80));
        QCOMPARE(w.LabLink->text(), QStringLiteral("欢迎使用【Quellmor电脑版】"));
        QCOMPARE(w.LabConfig->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.Lablinebold[5]->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    void dragByTheBareWindow()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        const QPoint before = w.pos();
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 200));
        QMouseEvent drag(QEvent::MouseMove, QPointF(50, 230), w.mapToGlobal(QPointF(50, 230)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drag);
        QCOMPARE(w.pos(), before + QPoint(30, 30));
        // The right button does not drag.
        QMouseEvent right(QEvent::MouseMove, QPointF(80, 260), w.mapToGlobal(QPointF(80, 260)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &right);
        QCOMPARE(w.pos(), before + QPoint(30, 30));
    }

    void clicksOpenTheirLinks()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        p.state.FeedItems[4][1] = QStringLiteral("http://www.example.test/four");
        QTest::mouseClick(w.Lablinebold[4], Qt::LeftButton);
        w.mnuWeb->trigger();
        QCOMPARE(p.opener.opened, (QList<QUrl>{QUrl("http://www.example.test/four"), QUrl("http://www.example.test")}));
    }

    void closeByTheProgramEnds()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        QSignalSpy ended(&w, &mainform::programEnded);
        p.clock.advance(125);
        w.close(); // not the user's close box: the program ends
        QCOMPARE(ended.count(), 1);
        QVERIFY(w.unloaded());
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
    }
    void exitWithWindowsOpen()
    {
        QFETCH(QString, open);
        Program p;
        mainform &w = *p.window;
        w.load(false);
        if (open == QLatin1String("chart"))
            w.Comhand->click();
        else if (open == QLatin1String("settings"))
            w.mnuConfig->trigger();
        else if (open == QLatin1String("about"))
            w.mnuAbout->trigger();
        else if (open == QLatin1String("popup")) {
            w.hide();
            for (int i = 0; i < 3 * 3600 + 1; ++i)
                w.remindClock().tick();
            QVERIFY(w.reminderPopup());
        }
        QSignalSpy ended(&w, &mainform::programEnded);
        p.clock.advance(60);
        w.mnuExit->trigger();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(!p.state.ChartShowing);
        QVERIFY(!p.state.ConfigOpen);
        QVERIFY(!w.chartWindow() || !w.chartWindow()->isVisible());
        QTRY_VERIFY(!w.settingsDialog() && !w.reminderPopup() && !w.aboutBox());
        QCOMPARE(p.read("runtime", "alltime"), QStringLiteral("60"));
        if (open == QLatin1String("chart"))
            QCOMPARE(p.read("runtime", "usetime"), QStringLiteral("60"));
        QCoreApplication::processEvents();
        QVERIFY(!w.isVisible());
    }

    void settingsHideAndBringBackTheWindow()
    {
        Program p;
        mainform &w = *p.window;
        w.load(false);
        QTest::mouseClick(w.LabConfig, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(w.settingsDialog());
        QVERIFY(p.state.ConfigOpen);
        w.settingsDialog()->close();
        QVERIFY(!p.state.ConfigOpen);
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestMainform)
#include "tst_mainform.moc"
