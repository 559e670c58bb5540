#include "logic/history/historyrecorder.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/sqlhistorystore.h"
#include "support/testfolder.h"
#include "ui/historyform.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

// The history window over a real history: 60 days of use recorded through
// the recorder into a database in memory.
namespace {

const QDate Today(2026, 12, 13);

// Rest minutes on a day some days before today; -1: the program did not run.
int RestMinutes(int daysAgo)
{
    if (daysAgo % 7 == 3)
        return -1;
    return (daysAgo * 5) % 17;
}

struct History
{
    History()
        : clock(QDateTime(Today.addDays(-59), QTime(8, 0)))
    {
        // Sixty days of use; today's program is still running.
        for (int ago = 59; ago >= 0; --ago) {
            const QDate day = Today.addDays(-ago);
            const int rest = RestMinutes(ago);
            if (rest < 0)
                continue;
            clock.setNow(QDateTime(day, QTime(8, 0)));
            recorder = std::make_unique<HistoryRecorder>(store, clock, state);
            recorder->programStarted();
            if (rest > 0) {
                clock.setNow(QDateTime(day, QTime(10, 0)));
                recorder->chartStarted(HistoryRun::Mode::Countdown, clock.now());
                clock.advance(rest * 60);
                recorder->chartEnded(HistoryRun::End::Countdown);
            }
            clock.setNow(QDateTime(day, QTime(ago == 0 ? 11 : 17, 0)));
            if (ago > 0)
                recorder->programEnded();
        }
    }

    ManualClock clock;
    AppState state;
    SqlHistoryStore store{HistoryStore::InMemory()};
    std::unique_ptr<HistoryRecorder> recorder;
};

QBarSet *Bars(historyform &form)
{
    for (QAbstractSeries *series : form.chartView->chart()->series()) {
        if (auto *bars = qobject_cast<QBarSeries *>(series))
            return bars->barSets().value(0);
    }
    return nullptr;
}

// The names under the bars: every bar's for weeks and months, every
// seventh day's for days.
QStringList Names(historyform &form)
{
    const QList<QAbstractAxis *> axes = form.chartView->chart()->axes(Qt::Horizontal);
    if (axes.isEmpty())
        return {};
    if (auto *bars = qobject_cast<QBarCategoryAxis *>(axes.first()))
        return bars->categories();
    if (auto *days = qobject_cast<QCategoryAxis *>(axes.first()))
        return days->categoriesLabels();
    return {};
}

void PointAt(historyform &form, const QPoint &pos)
{
    QWidget *viewport = form.chartView->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

} // namespace

class TestHistoryform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void thirtyDaysOfBars()
    {
        History h;
        historyform form(*h.recorder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("用眼记录"));

        QBarSet *bars = Bars(form);
        QVERIFY(bars);
        QCOMPARE(bars->count(), 30);
        QCOMPARE(Names(form), (QStringList{"11/15", "11/22", "11/29", "12/6", "今天"}));
        for (int i = 0; i < 30; ++i) {
            const int rest = RestMinutes(29 - i);
            QCOMPARE(bars->at(i), double(std::max(rest, 0)));
        }
        // Today: 0 minutes so far (5 * 0 % 17), the goal 10.
        QCOMPARE(form.labToday->text(), QStringLiteral("今天已休息 0 分钟，目标 10 分钟"));
        QCOMPARE(form.goalBar->value(), 0);
        QCOMPARE(form.labStreak->text(), form.figures().streakText);
    }

    void spans_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("names");
        QTest::addColumn<bool>("goalLine");
        QTest::addColumn<QString>("hint"); // a bar of the span, as the hint names it
        QTest::newRow("weeks") << "comWeeks" << 12 << 12 << false << "那一周";
        QTest::newRow("months") << "comMonths" << 12 << 12 << false << "那个月";
        QTest::newRow("days again") << "comDays" << 30 << 5 << true << "那一天";
    }
    void spans()
    {
        QFETCH(QString, button);
        QFETCH(int, bars);
        QFETCH(int, names);
        QFETCH(bool, goalLine);
        QFETCH(QString, hint);
        History h;
        historyform form(*h.recorder);
        form.show();
        if (button != QLatin1String("comDays"))
            form.findChild<QPushButton *>(QStringLiteral("comWeeks"))->click();
        form.findChild<QPushButton *>(button)->click();
        QCOMPARE(Bars(form)->count(), bars);
        QCOMPARE(Names(form).size(), names);
        QCOMPARE(form.figures().bars.size(), bars);
        bool hasGoal = false;
        for (QAbstractSeries *series : form.chartView->chart()->series())
            hasGoal = hasGoal || series->objectName() == QLatin1String("goalLine");
        QCOMPARE(hasGoal, goalLine);
        QCOMPARE(form.labDetail->text(), QStringLiteral("把鼠标移到柱子上，可以看到%1的详细情况。").arg(hint));
    }

    // The pointer over a bar's column shows that day's figures, over an
    // empty day too.
    void pointerShowsTheDay()
    {
        History h;
        historyform form(*h.recorder);
        form.resize(760, 540);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int noRun = 29 - 3;   // 3 days ago the program did not run
        const int restDay = 29 - 1; // yesterday: 5 minutes
        PointAt(form, form.barCentre(noRun));
        QCOMPARE(form.labDetail->text(), QStringLiteral("12月10日 周四：没有记录"));
        PointAt(form, form.barCentre(restDay));
        QVERIFY2(form.labDetail->text().startsWith(QStringLiteral("12月12日 周六：休息 5 分钟")),
                 qPrintable(form.labDetail->text()));
        QCOMPARE(form.barAt(form.barCentre(restDay)), restDay);
        PointAt(form, QPoint(1, 1)); // outside the plot
        QVERIFY(!form.labDetail->text().contains(QStringLiteral("12月")));
    }

    void exportToTheChosenFile()
    {
        History h;
        TestFolder folder;
        historyform form(*h.recorder);
        form.show();
        QString suggested;
        form.setSavePathAsker([&](QWidget *, const QString &s) {
            suggested = s;
            return folder.file("runs.csv");
        });
        form.comExport->click();
        QTRY_VERIFY(!form.exporting());
        QVERIFY(suggested.endsWith(QStringLiteral("/用眼记录.csv")));
        const QList<QByteArray> lines = folder.read("runs.csv").split('\n');
        const qint64 runs = h.store.runs().size();
        QVERIFY(runs > 30);
        QCOMPARE(lines.size(), runs + 2); // headings, the runs, the empty rest after the last line end
        QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"));
        const QString exported = QStringLiteral("已把 %1 次休息记录导出到 %2")
                                     .arg(runs)
                                     .arg(QDir::toNativeSeparators(folder.file("runs.csv")));
        QCOMPARE(form.labDetail->text(), exported);
        // The confirmation stays while the window redraws with new figures
        // (as when it comes back in front), and after the pointer has
        // crossed a bar; the window shown again tells the hint.
        h.clock.setNow(QDateTime(Today, QTime(11, 30)));
        h.recorder->chartStarted(HistoryRun::Mode::Manual, h.clock.now());
        h.clock.advance(3 * 60);
        h.recorder->chartEnded(HistoryRun::End::User);
        form.refresh();
        QCOMPARE(form.figures().bars.last().restMinutes, 3.0);
        QCOMPARE(form.labDetail->text(), exported);
        form.resize(760, 540);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PointAt(form, form.barCentre(28));
        QVERIFY(form.labDetail->text() != exported);
        PointAt(form, QPoint(1, 1));
        QCOMPARE(form.labDetail->text(), exported);
        form.hide();
        form.show();
        QVERIFY(form.labDetail->text().startsWith(QStringLiteral("把鼠标移到柱子上")));

        // A file that cannot be written says so in a box of its own.
        form.setSavePathAsker([&](QWidget *, const QString &) { return folder.file("missing/runs.csv"); });
        form.comExport->click();
        QTRY_VERIFY(!form.exporting());
        auto *box = form.findChild<QMessageBox *>(QStringLiteral("exportProblem"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().startsWith(QStringLiteral("导出失败：所在的文件夹不存在")));
        // Cancelled: nothing happens.
        form.setSavePathAsker([](QWidget *, const QString &) { return QString(); });
        const QString before = form.labDetail->text();
        form.comExport->click();
        QCOMPARE(form.labDetail->text(), before);
    }

    // A long export is written on a thread of its own: the window's event
    // loop runs on, the button is off and the busy bar shows until the file
    // is whole, and the file is the one an export on this thread writes.
    void longExportKeepsTheWindowResponsive()
    {
        const int runs = 73061;
        ManualClock clock(QDateTime(Today, QTime(8, 0)));
        AppState state;
        SqlHistoryStore store{HistoryStore::InMemory()};
        const QDateTime first(QDate(2006, 1, 1), QTime(9, 0));
        for (int i = 0; i < runs; ++i) {
            HistoryRun run;
            run.start = first.addSecs(qint64(i) * 7200);
            run.seconds = 60 + i % 840;
            run.mode = i % 3 ? HistoryRun::Mode::Countdown : HistoryRun::Mode::Manual;
            run.end = HistoryRun::End(i % 3);
            QVERIFY(store.add({}, &run));
        }
        HistoryRecorder recorder(store, clock, state);
        TestFolder folder;
        historyform form(recorder);
        form.show();
        int asked = 0;
        form.setSavePathAsker([&](QWidget *, const QString &) {
            ++asked;
            return folder.file("runs.csv");
        });
        int ticksWhileExporting = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ticksWhileExporting += form.exporting() ? 1 : 0; });
        timer.start(0);

        form.comExport->click();
        QVERIFY(form.exporting());
        QVERIFY(!form.comExport->isEnabled());
        QVERIFY(form.exportBusy->isVisible());
        form.exportRuns(); // a second one while the first runs is not started
        QCOMPARE(asked, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!form.exporting(), 60000);
        QVERIFY(ticksWhileExporting > 0);
        QVERIFY(form.comExport->isEnabled());
        QVERIFY(!form.exportBusy->isVisible());
        QCOMPARE(form.labDetail->text(), QStringLiteral("已把 %1 次休息记录导出到 %2")
                                             .arg(runs)
                                             .arg(QDir::toNativeSeparators(folder.file("runs.csv"))));

        QString reason;
        QCOMPARE(recorder.exportCsv(folder.file("here.csv"), &reason), qint64(runs));
        const QByteArray written = folder.read("runs.csv");
        QCOMPARE(written.size(), folder.read("here.csv").size());
        QVERIFY(written == folder.read("here.csv"));
        QCOMPARE(written.count("\r\n"), qsizetype(runs + 1));
    }

    // Brought back to the front, the window shows what happened meanwhile.
    void refreshesWithNewRuns()
    {
        History h;
        historyform form(*h.recorder);
        form.show();
        QCOMPARE(Bars(form)->at(29), 0.0);
        h.clock.setNow(QDateTime(Today, QTime(11, 30)));
        h.recorder->chartStarted(HistoryRun::Mode::Manual, h.clock.now());
        h.clock.advance(12 * 60);
        h.recorder->chartEnded(HistoryRun::End::User);
        form.refresh();
        QCOMPARE(Bars(form)->at(29), 12.0);
        QCOMPARE(form.labToday->text(), QStringLiteral("今天已休息 12 分钟，目标 10 分钟，已达标"));
        QCOMPARE(form.goalBar->value(), 100);
    }

    // While the window is open, what the history records shows by itself:
    // a micro-rest, then a chart run.
    void updatesWhileOpen()
    {
        History h;
        // A window closed no longer listens; the history records on.
        QPointer<historyform> closing = new historyform(*h.recorder);
        closing->show();
        closing->close();
        QTRY_VERIFY(!closing);
        h.clock.setNow(QDateTime(Today, QTime(11, 0)));
        h.recorder->microRest(false);

        historyform form(*h.recorder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.labMicro->text(), QStringLiteral("今天远眺 0 次，跳过 1 次"));
        h.clock.setNow(QDateTime(Today, QTime(11, 20)));
        h.recorder->microRest(true);
        QTRY_COMPARE(form.labMicro->text(), QStringLiteral("今天远眺 1 次，跳过 1 次"));
        h.recorder->chartStarted(HistoryRun::Mode::Manual, h.clock.now());
        h.clock.advance(4 * 60);
        h.recorder->chartEnded(HistoryRun::End::User);
        QTRY_COMPARE(Bars(form)->at(29), 4.0);
        QCOMPARE(form.labToday->text(), QStringLiteral("今天已休息 4 分钟，目标 10 分钟"));
    }

    // The share line has a point for each day the computer was used and
    // none for a day the program did not run, where it breaks.
    void shareLineSkipsDaysWithoutUse()
    {
        History h;
        historyform form(*h.recorder);
        form.show();
        QList<int> pointed;
        int lines = 0;
        for (QAbstractSeries *series : form.chartView->chart()->series()) {
            if (series->objectName() != QLatin1String("shareLine"))
                continue;
            ++lines;
            for (const QPointF &p : static_cast<QLineSeries *>(series)->points())
                pointed << int(p.x());
        }
        std::sort(pointed.begin(), pointed.end());
        QList<int> used;
        for (int i = 0; i < 30; ++i) {
            if (RestMinutes(29 - i) >= 0)
                used << i;
        }
        QCOMPARE(pointed, used);
        // Every seventh day is without use: the line is in five pieces.
        QCOMPARE(lines, 5);
    }

    // 更早 and 更近 page through the earlier bars; another span starts again
    // from today.
    void pagesBack_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("earlier"); // the sixty days reach back before the first bar
        QTest::newRow("days") << "comDays" << true;
        QTest::newRow("weeks") << "comWeeks" << false;
        QTest::newRow("months") << "comMonths" << false;
    }
    void pagesBack()
    {
        QFETCH(QString, span);
        QFETCH(bool, earlier);
        History h;
        historyform form(*h.recorder);
        form.show();
        form.findChild<QPushButton *>(span)->click();
        const QString now = form.labRange->text();
        QVERIFY(!form.comLater->isEnabled());
        QCOMPARE(form.comEarlier->isEnabled(), earlier);
        if (!earlier) {
            form.turnPage(+1);
            QCOMPARE(form.labRange->text(), now);
            return;
        }
        form.comEarlier->click();
        QCOMPARE(form.labRange->text(), QStringLiteral("2026年10月15日至11月13日"));
        QVERIFY(!form.comEarlier->isEnabled()); // the first day of the history is on this page
        QVERIFY(form.comLater->isEnabled());
        QVERIFY(!Names(form).contains(QStringLiteral("今天")));
        QCOMPARE(form.figures().bars.first().first, Today.addDays(-59));
        for (int i = 0; i < 30; ++i)
            QCOMPARE(Bars(form)->at(i), double(std::max(RestMinutes(59 - i), 0)));
        // Today's figures are the same on every page.
        QCOMPARE(form.labToday->text(), QStringLiteral("今天已休息 0 分钟，目标 10 分钟"));
        form.comLater->click();
        QCOMPARE(form.labRange->text(), now);
        // Another span starts from today.
        form.comEarlier->click();
        form.findChild<QPushButton *>(QStringLiteral("comWeeks"))->click();
        QVERIFY(!form.comLater->isEnabled());
        QCOMPARE(form.figures().page, 0);
    }

    // Today's micro-rests show as a count of their own, hidden while there
    // are none; the chart minutes stay as they were.
    void microRestsTodayApart()
    {
        History h;
        historyform form(*h.recorder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *label = form.findChild<QLabel *>(QStringLiteral("labMicro"));
        QVERIFY(label);
        QVERIFY(!label->isVisible());
        h.clock.setNow(QDateTime(Today, QTime(11, 20)));
        h.recorder->microRest(true);
        h.clock.setNow(QDateTime(Today, QTime(11, 40)));
        h.recorder->microRest(false);
        h.recorder->microRest(true);
        form.refresh();
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("今天远眺 2 次，跳过 1 次"));
        QCOMPARE(Bars(form)->at(29), 0.0);
        QVERIFY2(form.figures().bars.last().detail.endsWith(QStringLiteral("远眺 2 次，跳过 1 次")),
                 qPrintable(form.figures().bars.last().detail));
    }
};

QTEST_MAIN(TestHistoryform)
#include "tst_historyform.moc"
