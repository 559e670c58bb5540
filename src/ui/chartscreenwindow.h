#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

class ChartPictures;
class QPaintEvent;
class QScreen;
class showform;

// The run's chart for a window's screen of this many device pixels, for
// painting on that window pixel for pixel. Waits for the chart's worker.
QImage TakeChart(const QWidget &window, ChartPictures &pictures, QSize pixels);

// Paints the chart for the window's screen at (0, 0), pixel for pixel, and
// fills what it does not cover (a pixel lost to rounding under fractional
// scaling, or a screen beyond the 16-bit size). `chart` keeps the chart once
// taken from the run's charts.
void PaintChart(QWidget &window, const QPaintEvent &event, ChartPictures &pictures, QSize pixels, QImage &chart);

// The chart on one screen other than the primary one during a run. It shows
// the chart and nothing else: the bar and the run stay with the chart window
// on the primary screen, to which it hands the pointer's movement, clicks,
// keys and the window manager's close; a leave question it causes is asked
// over it.
class ChartScreenWindow final : public QWidget
{
public:
    ChartScreenWindow(showform &lead, ChartPictures &pictures, QScreen *screen);

    QScreen *chartScreen() const { return m_screen; }
    // Covers its screen as the screen now is, with the chart for the
    // screen's present pixel size; shows the window the first time.
    void follow();
    void setPointerShown(bool shown);
    // The chart it shows: made for its screen's device pixels.
    QImage chart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    showform &m_lead;
    ChartPictures &m_pictures;
    QPointer<QScreen> m_screen;
    QRect m_area;   // the screen's geometry it covers
    QSize m_pixels; // the screen's size in device pixels
    QImage m_chart; // taken from the run's charts at the first paint
};
