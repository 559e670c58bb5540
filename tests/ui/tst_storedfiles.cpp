#include "support/testfolder.h"
#include "support/windowedprogram.h"
#include "ui/configform.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

// What the program leaves on the disk: a fixed day of use, through the real
// windows and controller on the manual clock, writes config.ini and
// history.db exactly as the files in tests/fixtures/stored/ hold them. The
// day crosses midnight and has micro-rests taken and skipped, a reminder
// snoozed and answered, a countdown run, a change of the settings, a pause
// and a manual run that the program's end cuts short.
//
// The files were made by this test itself (QUELLMOR_WRITE_STORED=<folder>
// writes them there instead of comparing) and are kept as they are: a
// change to how the program works inside must leave them the same.
namespace {

const QDateTime Start(QDate(2026, 12, 13), QTime(22, 40, 0));

struct Program : WindowedProgram
{
    Program()
        : WindowedProgram({.basec = "delay=3\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\nmicromin=20\r\n",
                           .start = Start,
                           .history = Options::BesideSettings})
    {}

    // One heartbeat. The event loop is never run, so the windows' own
    // timers add nothing to the timeline.
    void tick()
    {
        clock.advance(1);
        controller->tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // Heartbeats until the micro-rest prompt shows (at most limit).
    microrestform *untilPrompt(int limit)
    {
        for (int i = 0; i < limit && !windows->microRestPrompt(); ++i)
            tick();
        return windows->microRestPrompt();
    }
    startboxform *untilPopup(int limit)
    {
        for (int i = 0; i < limit && !windows->reminderPopup(); ++i)
            tick();
        return windows->reminderPopup();
    }
};

// Every table of the database, its schema and its rows in their order,
// with the schema version.
QByteArray Dump(const QString &path)
{
    QByteArray out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return "cannot open\n";
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA user_version"));
        q.next();
        out += "user_version " + q.value(0).toString().toUtf8() + '\n';
        QStringList tables;
        q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
        while (q.next()) {
            out += q.value(0).toString().toUtf8() + ' ' + q.value(1).toString().toUtf8() + ": " +
                   q.value(2).toString().toUtf8() + '\n';
            if (q.value(0).toString() == QLatin1String("table"))
                tables << q.value(1).toString();
        }
        for (const QString &table : tables) {
            out += "rows of " + table.toUtf8() + '\n';
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i)
                    values << (rows.isNull(i) ? QStringLiteral("NULL") : rows.value(i).toString());
                out += values.join(QLatin1Char('|')).toUtf8() + '\n';
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return out;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestStoredFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDayOfUse()
    {
        Program p;
        mainform &w = p.windows->main();
        p.controller->Load(false);
        w.hide(); // in the tray: a reminder opens the pop-up

        // Twenty minutes of work: a micro-rest taken, then one skipped.
        microrestform *prompt = p.untilPrompt(30 * 60);
        QVERIFY(prompt);
        prompt->Tim->stop();
        // On the screen for its seconds: only a prompt seen counts.
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        for (int i = 0; i < 20; ++i) {
            p.tick();
            prompt->tick();
        }
        prompt = p.untilPrompt(30 * 60);
        QVERIFY(prompt);
        emit prompt->labSkip->linkActivated(QStringLiteral("#"));

        // The hour's reminder, snoozed, and answered the second time.
        startboxform *popup = p.untilPopup(2 * 3600);
        QVERIFY(popup);
        popup->ComLater->click();
        p.tick();
        popup = p.untilPopup(3600);
        QVERIFY(popup);
        popup->ComOK->click();
        p.ticks(30);

        // A countdown run from the main window, to its end, across midnight.
        p.controller->ShowFromTray();
        p.ticks(5);
        w.comStart->click();
        showform *chart = p.windows->chartWindow();
        QVERIFY(chart);
        p.controller->ChartOnScreen();
        for (int i = 0; i < 180 && p.state.ChartShowing; ++i) {
            p.clock.advance(1);
            chart->tick();
        }
        QVERIFY(!p.state.ChartShowing);
        p.ticks(60);

        // The settings: two hours between reminders, four minutes on the
        // chart, micro-rests every ten minutes, and a goal of 15.
        emit w.LabConfig->clicked();
        configform *dialog = p.windows->settingsDialog();
        QVERIFY(dialog);
        auto pick = [dialog](const char *list, int index) {
            auto *combo = dialog->findChild<QComboBox *>(QLatin1String(list));
            QVERIFY(combo);
            combo->setCurrentIndex(index);
        };
        pick("nexts", 1);
        pick("delay", 1);
        pick("micromin", 1);
        pick("mubiao", 2);
        dialog->findChild<QPushButton *>(QStringLiteral("comd1"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.ticks(120);

        // A pause of half an hour, resumed early; then one of an hour that
        // the program's end leaves stored.
        p.controller->PauseReminders(RemindPause::HalfHour);
        p.ticks(600);
        p.controller->ResumeReminders();
        prompt = p.untilPrompt(15 * 60);
        QVERIFY(prompt);
        emit prompt->labChartRun->linkActivated(QStringLiteral("#"));
        QVERIFY(p.state.ChartShowing);
        for (int i = 0; i < 240 && p.state.ChartShowing; ++i) {
            p.clock.advance(1);
            p.windows->chartWindow()->tick();
        }
        QVERIFY(!p.state.ChartShowing);
        p.ticks(300);
        p.controller->PauseReminders(RemindPause::OneHour);
        p.ticks(90);

        // A manual run that the program's end cuts short.
        w.Comhand->click();
        p.controller->ChartOnScreen();
        for (int i = 0; i < 400; ++i) {
            p.clock.advance(1);
            p.windows->chartWindow()->tick();
        }
        p.controller->Exit();
        p.store->close();

        const QByteArray config = Read(p.folder.path() + QStringLiteral("/config.ini"));
        const QByteArray history = Dump(HistoryStore::PathBeside(*p.ini));
        QVERIFY(!config.isEmpty());
        QVERIFY(history.contains("rows of"));
        const QString writeTo = qEnvironmentVariable("QUELLMOR_WRITE_STORED");
        if (!writeTo.isEmpty()) {
            QDir().mkpath(writeTo);
            QFile c(writeTo + QStringLiteral("/config.ini"));
            QVERIFY(c.open(QIODevice::WriteOnly) && c.write(config) == config.size());
            QFile h(writeTo + QStringLiteral("/history.txt"));
            QVERIFY(h.open(QIODevice::WriteOnly) && h.write(history) == history.size());
            QSKIP("written, not compared");
        }
        const QString stored = qEnvironmentVariable("QUELLMOR_FIXTURES") + QStringLiteral("/stored");
        QCOMPARE(config, Read(stored + QStringLiteral("/config.ini")));
        QCOMPARE(history, Read(stored + QStringLiteral("/history.txt")));
    }
};

QTEST_MAIN(TestStoredFiles)
#include "tst_storedfiles.moc"
