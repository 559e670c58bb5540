/*
 * Shows a window of rest history: today's figures above a chart of rest minutes as green bars,
 * with the share of running time as a line, by day, week or month, page by page back in time, plus
 * a CSV export. Every view change goes through refresh(), which asks the HistorySource for figures
 * of the current span and page and rebuilds the chart only when they differ from those drawn.
 * Pointer moves over the chart's viewport pick a bar and show its detail in the bottom label and a
 * tooltip. Otherwise the label shows a hint or an export notice. Exports run on a QThread and
 * report back on the window's thread.
 */
#include "historyform.h"

#include "art/faceart.h"
#include "logic/history/historysource.h"
#include "ui/songfont.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr QRgb PercentBlue = 0xff2f6fb5; // the line, apart from the green bars
constexpr QRgb GoalOrange = 0xffe08a1e;  // the goal, a mark to reach

// What the pointer shows, said of a bar of this span.
QString Hint(HistorySpan span)
{
    // Days has no text of its own inside the switch; it leaves by the break and takes the closing
    // day hint.
    switch (span) {
    case HistorySpan::Weeks:
        return historyform::tr("把鼠标移到柱子上，可以看到那一周的详细情况。");
    case HistorySpan::Months:
        return historyform::tr("把鼠标移到柱子上，可以看到那个月的详细情况。");
    case HistorySpan::Days:
        break;
    }
    return historyform::tr("把鼠标移到柱子上，可以看到那一天的详细情况。");
}

// The minutes axis: a round step between its lines, and a top a little
// above the tallest bar (and the goal) at a whole number of steps, so every
// line is at a whole number of minutes.
struct MinutesScale
{
    double step = 1;
    double top = 5;
};
// The tallest bar is used, or the daily goal when that is higher in the day view. It is raised by
// a tenth, with a floor of 5. The first step whose six lines reach that value wins, and the top is
// rounded up to a whole step. Example: a tallest bar of 42 gives 46.2. Steps 1, 2 and 5 reach only
// 6, 12 and 30, so the step is 10 and the top is 50. Past the list, the step stays 6000.
MinutesScale ScaleFor(const HistoryFigures &f)
{
    double tallest = f.span == HistorySpan::Days ? double(f.goalMinutes) : 0.0;
    for (const HistoryBar &b : f.bars)
        tallest = std::max(tallest, b.restMinutes);
    const double wanted = std::max(tallest * 1.1, 5.0);
    MinutesScale scale;
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0, 3000.0, 6000.0}) {
        scale.step = step;
        if (wanted <= step * 6)
            break;
    }
    scale.top = std::ceil(wanted / scale.step) * scale.step;
    return scale;
}

// Returns an empty string when the dialog is cancelled or nothing is selected, which exportRuns
// takes as nothing to do. The default suffix adds .csv to a name typed without one.
QString AskWithFileDialog(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, historyform::tr("导出用眼记录"), suggested, historyform::tr("CSV 文件 (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// m_askPath starts as the file dialog; exportRuns asks through it for the export path.
historyform::historyform(HistorySource &source, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_source(source)
    , m_askPath(AskWithFileDialog)
{
    setObjectName(QStringLiteral("historyform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("用眼记录"));
    setFont(SongFont(9));
    setMinimumSize(600, 420);
    resize(760, 540);
    // Escape closes it, as a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(8);

    auto *today = new QHBoxLayout;
    labToday = new QLabel(this);
    labToday->setObjectName(QStringLiteral("labToday"));
    labToday->setFont(SongFont(10.5, true));
    goalBar = new QProgressBar(this);
    goalBar->setObjectName(QStringLiteral("goalBar"));
    goalBar->setRange(0, 100);
    goalBar->setFormat(QStringLiteral("%p%"));
    goalBar->setAlignment(Qt::AlignCenter);
    goalBar->setMaximumWidth(220);
    goalBar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: %1; }").arg(QColor(FaceColors::Leaf).name()));
    today->addWidget(labToday);
    today->addWidget(goalBar, 1);
    today->addStretch(0);
    labStreak = new QLabel(this);
    labStreak->setObjectName(QStringLiteral("labStreak"));
    labStreak->setFont(SongFont(10.5));
    today->addSpacing(16);
    today->addWidget(labStreak);
    // Today's micro-rests, a count apart from the chart minutes.
    labMicro = new QLabel(this);
    labMicro->setObjectName(QStringLiteral("labMicro"));
    labMicro->setFont(SongFont(10.5));
    today->addSpacing(16);
    today->addWidget(labMicro);
    layout->addLayout(today);

    auto *switches = new QHBoxLayout;
    // The group's ids 0 to 2 are cast straight to HistorySpan, so the buttons must keep the enum's
    // order of days, weeks, months.
    auto *group = new QButtonGroup(this);
    const std::array<QString, 3> spanNames{tr("按日"), tr("按周"), tr("按月")};
    const std::array<const char *, 3> spanObjects{"comDays", "comWeeks", "comMonths"};
    for (int i = 0; i < 3; ++i) {
        comSpan[i] = new QPushButton(spanNames[i], this);
        comSpan[i]->setObjectName(QLatin1String(spanObjects[i]));
        comSpan[i]->setCheckable(true);
        comSpan[i]->setMinimumWidth(56);
        group->addButton(comSpan[i], i);
        switches->addWidget(comSpan[i]);
    }
    comSpan[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { showSpan(HistorySpan(id)); });
    labRange = new QLabel(this);
    labRange->setObjectName(QStringLiteral("labRange"));
    labRange->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(FaceColors::InkSoft).name()));
    comEarlier = new QPushButton(tr("‹ 更早"), this);
    comEarlier->setObjectName(QStringLiteral("comEarlier"));
    comLater = new QPushButton(tr("更近 ›"), this);
    comLater->setObjectName(QStringLiteral("comLater"));
    // Page 0 is the latest range and earlier ranges have higher page numbers, so 更早 adds one and
    // 更近 takes one away.
    connect(comEarlier, &QPushButton::clicked, this, [this] { turnPage(+1); });
    connect(comLater, &QPushButton::clicked, this, [this] { turnPage(-1); });
    switches->addSpacing(12);
    switches->addWidget(comEarlier);
    switches->addWidget(labRange, 1);
    switches->addWidget(comLater);
    // Today's rests that waited for a call's end, when there were any.
    labCalls = new QLabel(this);
    labCalls->setObjectName(QStringLiteral("labCalls"));
    labCalls->setStyleSheet(labRange->styleSheet());
    labCalls->hide();
    switches->addWidget(labCalls);
    switches->addSpacing(12);
    comExport = new QPushButton(tr("导出CSV…"), this);
    comExport->setObjectName(QStringLiteral("comExport"));
    connect(comExport, &QPushButton::clicked, this, &historyform::exportRuns);
    exportBusy = new QProgressBar(this);
    exportBusy->setObjectName(QStringLiteral("exportBusy"));
    exportBusy->setRange(0, 0); // busy, with no end known
    exportBusy->setTextVisible(false);
    exportBusy->setMaximumWidth(80);
    exportBusy->hide();
    switches->addWidget(exportBusy);
    switches->addWidget(comExport);
    layout->addLayout(switches);

    chartView = new QChartView(this);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFrameShape(QFrame::NoFrame);
    // Mouse tracking lets the viewport report moves with no button held, which the event filter
    // turns into bar details.
    chartView->viewport()->setMouseTracking(true);
    chartView->viewport()->installEventFilter(this);
    layout->addWidget(chartView, 1);

    labDetail = new QLabel(this);
    labDetail->setObjectName(QStringLiteral("labDetail"));
    labDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(labDetail);

    // What the history records while the window is open shows at once,
    // once the program has done with the moment that recorded it.
    m_source.setChangeHandler([this] { QMetaObject::invokeMethod(this, &historyform::refresh, Qt::QueuedConnection); });

    // Centred on the primary screen's available area by the window's own size, without its frame.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

historyform::~historyform()
{
    // Cleared first, so the source no longer holds a handler that reaches this window.
    m_source.setChangeHandler({});
    // Closed in the middle of an export: the file is finished all the same.
    if (m_exportThread) {
        // Blocks until the job returns. The thread is deleted here directly, since the finished
        // slot, tied to this window, does not run once the window is gone.
        m_exportThread->wait();
        delete m_exportThread;
    }
}

// A new span starts again at the latest page. Clearing m_drawn makes refresh redraw even if the
// new figures compare equal to those shown.
void historyform::showSpan(HistorySpan span)
{
    m_span = span;
    m_page = 0;
    comSpan[int(span)]->setChecked(true);
    m_drawn = false;
    refresh();
}

// by is +1 for earlier and -1 for later. Example: on page 0, later gives max(0, -1) = 0, the same
// page, so nothing happens. Earlier is refused when the figures report nothing older.
void historyform::turnPage(int by)
{
    const int page = std::max(0, m_page + by);
    if (page == m_page || (by > 0 && !m_figures.hasEarlier))
        return;
    m_page = page;
    refresh();
}

void historyform::refresh()
{
    HistoryFigures f = m_source.figures(m_span, m_page);
    // Figures already drawn and unchanged are left alone. A change handler or activation that
    // finds nothing new therefore neither rebuilds the chart nor drops the bar detail under the
    // pointer.
    if (m_drawn && f == m_figures)
        return;
    m_figures = std::move(f);
    m_drawn = true;
    labToday->setText(m_figures.todayText);
    goalBar->setValue(m_figures.goalPercent);
    labStreak->setText(m_figures.streakText);
    labMicro->setText(m_figures.microText);
    labMicro->setVisible(!m_figures.microText.isEmpty());
    labCalls->setText(m_figures.callText);
    labCalls->setVisible(!m_figures.callText.isEmpty());
    labRange->setText(m_figures.rangeText);
    comEarlier->setEnabled(m_figures.hasEarlier);
    comLater->setEnabled(m_page > 0);
    rebuildChart();
    // The new chart may put a different bar under the pointer, so the shown bar is forgotten and
    // the resting text returns.
    m_shownBar = -1;
    labDetail->setText(restingDetail());
}

QString historyform::restingDetail() const
{
    // A notice, for an export running or one just finished, takes the hint's place until it is
    // cleared.
    return m_notice.isEmpty() ? Hint(m_span) : m_notice;
}

// Builds a whole new chart from m_figures each time rather than changing the shown one. The chart
// takes ownership of its series and axes.
void historyform::rebuildChart()
{
    const HistoryFigures &f = m_figures;
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    const QFont font = SongFont(9);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(font);

    const QString unit = f.span == HistorySpan::Days ? tr("休息（分钟）") : tr("休息合计（分钟）");
    auto *rest = new QBarSet(unit);
    rest->setColor(QColor(FaceColors::Leaf));
    rest->setBorderColor(QColor(FaceColors::LeafDark));
    QStringList labels;
    for (const HistoryBar &b : f.bars) {
        rest->append(b.restMinutes);
        labels << b.label;
    }
    m_barSeries = new QBarSeries;
    m_barSeries->setObjectName(QStringLiteral("restBars"));
    m_barSeries->append(rest);
    m_barSeries->setBarWidth(0.72);
    chart->addSeries(m_barSeries);

    // The share line runs through the bars with a day of use and breaks
    // where there was none: each unbroken stretch is a series of its own,
    // the first one named in the legend.
    QList<QLineSeries *> shares;
    for (int i = 0; i < f.bars.size(); ++i) {
        if (!f.bars[i].used)
            continue;
        // A new series starts at the first used bar and after each unused one. Example: used flags
        // 1, 1, 0, 1 give two series, bars 0–1 and bar 3.
        if (shares.isEmpty() || i == 0 || !f.bars[i - 1].used)
            shares << new QLineSeries;
        shares.last()->append(i, f.bars[i].percent);
    }
    if (shares.isEmpty())
        shares << new QLineSeries; // the legend still names the line
    for (QLineSeries *share : std::as_const(shares)) {
        share->setObjectName(QStringLiteral("shareLine"));
        share->setName(tr("占运行时间（%）"));
        share->setPen(QPen(QColor(PercentBlue), 2));
        share->setPointsVisible(true);
        chart->addSeries(share);
    }
    // The later stretches share the first one's name and pen, so only the first keeps a legend
    // entry.
    for (qsizetype i = 1; i < shares.size(); ++i) {
        for (QLegendMarker *marker : chart->legend()->markers(shares[i]))
            marker->setVisible(false);
    }

    QLineSeries *goal = nullptr;
    // Drawn in the day view only, when a goal is set.
    if (f.span == HistorySpan::Days && f.goalMinutes > 0) {
        goal = new QLineSeries;
        goal->setObjectName(QStringLiteral("goalLine"));
        goal->setName(tr("每日目标 %1 分钟").arg(f.goalMinutes));
        QPen pen(QColor(GoalOrange), 1.5, Qt::DashLine);
        goal->setPen(pen);
        // From -0.5 to bars - 0.5 are the outer edges of the first and last bar slots, so the goal
        // spans the whole plot width.
        goal->append(-0.5, f.goalMinutes);
        goal->append(f.bars.size() - 0.5, f.goalMinutes);
        chart->addSeries(goal);
    }

    QAbstractAxis *xAxis = nullptr;
    if (f.span == HistorySpan::Days) {
        // Thirty dates do not fit under thirty narrow bars: every seventh
        // day back from today is named, under a tick of its own.
        auto *days = new QCategoryAxis;
        days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        days->setRange(-0.5, f.bars.size() - 0.5);
        days->setStartValue(-0.5);
        // Starting at (n - 1) % 7 makes the last bar, the newest day, one of the named ones.
        // Example: 30 bars give ticks at 1, 8, 15, 22 and 29, and on page 0 bar 29 reads 今天.
        for (int i = (f.bars.size() - 1) % 7; i < f.bars.size(); i += 7)
            days->append(i == f.bars.size() - 1 && f.page == 0 ? tr("今天") : labels.at(i), i);
        days->setGridLineVisible(false);
        xAxis = days;
    } else {
        auto *categories = new QBarCategoryAxis;
        categories->append(labels);
        categories->setGridLineVisible(false);
        xAxis = categories;
    }
    xAxis->setLabelsFont(font);
    chart->addAxis(xAxis, Qt::AlignBottom);
    const MinutesScale scale = ScaleFor(f);
    auto *minutes = new QValueAxis;
    minutes->setRange(0, scale.top);
    minutes->setTickType(QValueAxis::TicksDynamic);
    // Ticks run from 0 every step up to a top that is a whole number of steps, so every line falls
    // on a labelled whole minute.
    minutes->setTickAnchor(0);
    minutes->setTickInterval(scale.step);
    minutes->setLabelFormat(QStringLiteral("%d"));
    minutes->setLabelsFont(font);
    minutes->setTitleText(tr("分钟"));
    minutes->setTitleFont(font);
    chart->addAxis(minutes, Qt::AlignLeft);
    auto *percent = new QValueAxis;
    percent->setRange(0, 100);
    // Six ticks over 0 to 100 put a percent mark every 20%.
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    percent->setLabelsFont(font);
    percent->setLabelsColor(QColor(PercentBlue));
    percent->setGridLineVisible(false);
    chart->addAxis(percent, Qt::AlignRight);

    // Axes are attached only after both series and axes are in the chart. Bars and the goal use
    // the minutes axis on the left; the share line uses the percent axis on the right.
    m_barSeries->attachAxis(xAxis);
    m_barSeries->attachAxis(minutes);
    for (QLineSeries *share : std::as_const(shares)) {
        share->attachAxis(xAxis);
        share->attachAxis(percent);
    }
    if (goal) {
        goal->attachAxis(xAxis);
        goal->attachAxis(minutes);
    }

    // m_barSeries already belongs to the new chart, so the old chart can be deleted once the view
    // has switched.
    QChart *old = chartView->chart();
    chartView->setChart(chart);
    // The view lets go of the chart it showed; it is ours to delete.
    delete old;
}

// Maps the viewport point through the scene into chart coordinates, then, inside the plot area
// only, to a value on the bar series. Bar i sits at x = i, so rounding picks the bar whose slot
// holds the point. Example: x = 3.4 gives bar 3. Outside the plot or past either end gives -1.
int historyform::barAt(const QPoint &viewPos) const
{
    QChart *chart = chartView->chart();
    if (!chart || !m_barSeries || m_figures.bars.isEmpty())
        return -1;
    const QPointF inChart = chart->mapFromScene(chartView->mapToScene(viewPos));
    if (!chart->plotArea().contains(inChart))
        return -1;
    const int bar = int(std::lround(chart->mapToValue(inChart, m_barSeries).x()));
    return bar >= 0 && bar < m_figures.bars.size() ? bar : -1;
}

// Gives a bar's middle in viewport coordinates: x at the bar's index, y at half the minutes axis
// top, mapped back through the scene. Returns an empty point when no chart is shown.
QPoint historyform::barCentre(int bar) const
{
    QChart *chart = chartView->chart();
    if (!chart || !m_barSeries)
        return {};
    const QPointF inChart = chart->mapToPosition(QPointF(bar, ScaleFor(m_figures).top / 2), m_barSeries);
    return chartView->mapFromScene(chart->mapToScene(inChart));
}

void historyform::showDetail(int bar, const QPoint &globalPos)
{
    // Moving within one bar does not re-show the tooltip on every move. Passing -1 restores the
    // resting text and hides the tooltip.
    if (bar == m_shownBar)
        return;
    m_shownBar = bar;
    if (bar < 0) {
        labDetail->setText(restingDetail());
        QToolTip::hideText();
        return;
    }
    const QString detail = m_figures.bars.at(bar).detail;
    labDetail->setText(detail);
    QToolTip::showText(globalPos, detail, chartView->viewport());
}

bool historyform::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chartView->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto *move = static_cast<QMouseEvent *>(event);
            // position() is already in viewport coordinates, which barAt expects; the tooltip
            // needs the global position.
            showDetail(barAt(move->position().toPoint()), move->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave) {
            showDetail(-1, {});
        }
    }
    return QWidget::eventFilter(watched, event);
}

void historyform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A notice from a finished export is dropped on show, but one for an export still running
    // stays.
    if (!m_exportThread)
        m_notice.clear();
    refresh();
    // refresh may find nothing new and leave the label untouched, so the resting text is set here
    // too when no bar is pointed at.
    if (m_shownBar < 0)
        labDetail->setText(restingDetail());
}

void historyform::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back in front after a chart run, say: what changed meanwhile shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_drawn)
        refresh();
}

void historyform::exportRuns()
{
    // One export at a time; the button is also disabled while the thread lives.
    if (m_exportThread)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString path = m_askPath(this, folder + tr("/用眼记录.csv"));
    if (path.isEmpty())
        return;
    // The job is prepared on the window's thread and only run on the export thread. It writes a
    // reason and returns a count that exportDone treats as a failure when negative.
    HistorySource::ExportJob job = m_source.prepareExport(path);
    struct Result
    {
        qint64 runs = -1;
        QString reason;
    };
    // Shared by the thread function, which writes it, and the finished slot, which reads it. The
    // -1 stands if the job never sets a count.
    auto result = std::make_shared<Result>();
    m_exportThread = QThread::create([job = std::move(job), result] { result->runs = job(&result->reason); });
    // With this window as context, the slot runs on the window's thread. The pointer is cleared at
    // once so a new export may start, and the thread object is deleted by the event loop.
    connect(m_exportThread, &QThread::finished, this, [this, path, result] {
        m_exportThread->deleteLater();
        m_exportThread = nullptr;
        exportDone(path, result->runs, result->reason);
    });
    comExport->setEnabled(false);
    exportBusy->show();
    // The notice replaces any bar detail while the export runs.
    m_shownBar = -1;
    m_notice = tr("正在导出用眼记录……");
    labDetail->setText(m_notice);
    m_exportThread->start();
}

void historyform::exportDone(const QString &path, qint64 runs, const QString &reason)
{
    comExport->setEnabled(true);
    exportBusy->hide();
    m_shownBar = -1;
    m_notice.clear();
    // A failure shows the resting text again and a warning box that is shown without waiting for
    // it and is deleted when closed.
    if (runs < 0) {
        labDetail->setText(restingDetail());
        auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    tr("导出失败：%1（%2）").arg(reason, QDir::toNativeSeparators(path)),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("exportProblem"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->button(QMessageBox::Ok)->setText(tr("确定"));
        box->show();
        return;
    }
    // Kept under the plot, whatever the window redraws, until the window
    // is shown again.
    m_notice = tr("已把 %1 次休息记录导出到 %2").arg(runs).arg(QDir::toNativeSeparators(path));
    labDetail->setText(m_notice);
}
