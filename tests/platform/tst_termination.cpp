#include "platform/termination.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

// The program's end runs on a quit request while its windows are still
// open: Qt closes every window when asked to quit, and a window closed so
// would otherwise be taken for one the user closed.
class TestTermination : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endRunsBeforeTheWindowsClose_data()
    {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("quit()") << false;
        QTest::newRow("SIGTERM") << true;
    }
    void endRunsBeforeTheWindowsClose()
    {
        QFETCH(bool, bySignal);
        auto &app = *QCoreApplication::instance();
        QWindow window;
        window.resize(100, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int ends = 0;
        bool shownAtTheEnd = false;
        RunBeforeQuit(app, [&] {
            ++ends;
            shownAtTheEnd = window.isVisible();
        });
        QuitOnTerminationSignals(app);
        QTimer::singleShot(0, &app, [bySignal] {
            if (bySignal)
                std::raise(SIGTERM);
            else
                QCoreApplication::quit();
        });
        QTimer failsafe;
        QObject::connect(&failsafe, &QTimer::timeout, &app, [] { QCoreApplication::exit(1); });
        failsafe.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(ends, 1);
        QVERIFY(shownAtTheEnd);
        // Qt has closed the window after the end ran.
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
