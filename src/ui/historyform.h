#pragma once

#include "logic/history/historyfigures.h"

#include <QWidget>

#include <array>
#include <functional>

class HistorySource;
class QBarSeries;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The history window, "用眼记录": today's rest against the daily goal, the
// two streaks, and a plot of rest minutes by day (30), week (12) or month
// (12) with the share of run time as a line over the bars, a point for each
// bar with a day of computer use. 更早 and 更近 page back and forth through
// the earlier days, weeks or months. The window shows each chart run and
// micro-rest as soon as the history has it. The pointer
// over a bar's column shows its figures, an empty one included. Export
// writes every run to a CSV file the user chooses, on a thread of its own:
// the window stays responsive and shows that it is busy until it is done.
//
// It draws with Qt Charts and lives in the plug-in quellmor_history, which
// the program loads when the window is first opened (see historyplugin.h);
// it reaches the program's history only through HistorySource. It deletes
// itself when closed.
class historyform final : public QWidget
{
    Q_OBJECT
public:
    // Asks where to save the CSV file; an empty answer cancels.
    using SavePathAsker = std::function<QString(QWidget *parent, const QString &suggested)>;

    explicit historyform(HistorySource &source, QWidget *parent = nullptr);
    ~historyform() override;

    // A file dialog by default; tests answer in its place.
    void setSavePathAsker(SavePathAsker asker) { m_askPath = std::move(asker); }

    // Shows the span's bars up to today.
    void showSpan(HistorySpan span);
    // Shows the bars before (+1) or after (-1) the ones shown.
    void turnPage(int by);
    // Asks the history again and redraws what changed.
    void refresh();
    // Writes the runs to the file the user chooses. The file is written on
    // a thread of its own; the result shows when it is done.
    void exportRuns();
    bool exporting() const { return m_exportThread != nullptr; }

    const HistoryFigures &figures() const { return m_figures; }
    // The bar whose column holds a point of the plot's view, or -1.
    int barAt(const QPoint &viewPos) const;
    // The centre of a bar's column, in the plot's view.
    QPoint barCentre(int bar) const;

    // Controls, named as their objectName.
    QLabel *labToday = nullptr;
    QProgressBar *goalBar = nullptr;
    QLabel *labStreak = nullptr;
    QLabel *labCalls = nullptr;             // today's rests put off by calls, hidden while there are none
    QLabel *labMicro = nullptr;             // today's micro-rests, hidden while there are none
    std::array<QPushButton *, 3> comSpan{}; // by day, week, month
    QLabel *labRange = nullptr;
    QPushButton *comEarlier = nullptr; // the bars before the ones shown
    QPushButton *comLater = nullptr;   // the bars after them, up to today
    QPushButton *comExport = nullptr;
    QProgressBar *exportBusy = nullptr; // shown while an export is written
    QChartView *chartView = nullptr;
    QLabel *labDetail = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildChart();
    void showDetail(int bar, const QPoint &globalPos);
    QString restingDetail() const;
    void exportDone(const QString &path, qint64 runs, const QString &reason);

    HistorySource &m_source;
    SavePathAsker m_askPath;
    HistorySpan m_span = HistorySpan::Days;
    int m_page = 0;
    HistoryFigures m_figures;
    bool m_drawn = false;
    QBarSeries *m_barSeries = nullptr;
    int m_shownBar = -1;
    // What the last export told, shown under the plot while no bar is
    // pointed at; empty: the hint.
    QString m_notice;
    QThread *m_exportThread = nullptr;
};
