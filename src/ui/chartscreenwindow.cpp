#include "chartscreenwindow.h"

#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"
#include "platform/largeimage.h"
#include "platform/waylandsession.h"
#include "ui/showform.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

QImage TakeChart(const QWidget &window, ChartPictures &pictures, QSize pixels)
{
    QImage chart = pictures.chart(pixels);
    chart.setDevicePixelRatio(window.devicePixelRatio());
    return chart;
}

void PaintChart(QWidget &window, const QPaintEvent &event, ChartPictures &pictures, QSize pixels, QImage &chart)
{
    QPainter p(&window);
    const QColor background = window.palette().color(QPalette::Dark);
    if (chart.isNull() && !pixels.isEmpty()) {
        // The window is mapped before its chart is made. Its drawing surface
        // is as large as the chart and fresh memory too: it is taken from the
        // system in one go meanwhile, half of it on a worker (the chart's
        // being done or nearly), and the copy of the chart below then goes
        // at full speed. The worker gets the memory's place, never a copy of
        // the image: a copy would make this paint write a copy of its own.
        QBackingStore *store = window.backingStore();
        if (QPaintDevice *surface = store ? store->paintDevice() : nullptr;
            surface && surface->devType() == QInternal::Image) {
            const auto *image = static_cast<const QImage *>(surface);
            const uchar *bits = image->constBits();
            const qsizetype length = image->sizeInBytes();
            const qsizetype half = length / 2;
            QFuture<void> second = QtConcurrent::run([=] { TakeMemory(bits + half, length - half); });
            TakeMemory(bits, half);
            second.waitForFinished();
        }
        chart = TakeChart(window, pictures, pixels);
    }
    const QRegion uncovered = event.region() - QRect(QPoint(0, 0), chart.deviceIndependentSize().toSize());
    for (const QRect &r : uncovered)
        p.fillRect(r, background);
    if (!chart.isNull())
        p.drawImage(QPointF(0, 0), chart);
}

ChartScreenWindow::ChartScreenWindow(showform &lead, ChartPictures &pictures, QScreen *screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_lead(lead)
    , m_pictures(pictures)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("showformScreen"));
    setWindowTitle(lead.windowTitle());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The keyboard stays with the chart window on the primary screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // A window manager that puts every window on the screen the user works
    // on (XWayland on wlroots desktops) would cover that screen twice and
    // leave this one bare: the window stands unmanaged at its screen's place.
    if (WindowManagerIgnoresPlaces())
        setWindowFlag(Qt::BypassWindowManagerHint);
}

void ChartScreenWindow::follow()
{
    if (!m_screen)
        return;
    const QRect area = m_screen->geometry();
    const QSize pixels = GetScreenSize(m_screen);
    const bool resized = pixels != m_pixels;
    if (resized) {
        m_pixels = pixels;
        m_chart = QImage();
        m_pictures.prepare(pixels);
    }
    if (isVisible() && area == m_area && !resized)
        return;
    m_area = area;
    setScreen(m_screen);
    setGeometry(area);
    showFullScreen();
    update();
}

void ChartScreenWindow::setPointerShown(bool shown)
{
    if (shown)
        unsetCursor();
    else
        setCursor(Qt::BlankCursor);
}

QImage ChartScreenWindow::chart()
{
    if (m_chart.isNull() && !m_pixels.isEmpty())
        m_chart = TakeChart(*this, m_pictures, m_pixels);
    return m_chart;
}

void ChartScreenWindow::paintEvent(QPaintEvent *event)
{
    PaintChart(*this, *event, m_pictures, m_pixels, m_chart);
}

void ChartScreenWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_lead.pointerMovedOverChart(event->globalPosition().toPoint());
}

void ChartScreenWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_lead.ConfirmExitOver(this);
}

void ChartScreenWindow::keyPressEvent(QKeyEvent *event)
{
    if (showform::AsksToLeave(*event))
        m_lead.ConfirmExitOver(this);
    else
        QCoreApplication::sendEvent(&m_lead, event);
}

void ChartScreenWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (showform::AsksToLeave(*event))
        m_lead.ConfirmExitOver(this);
    else
        QCoreApplication::sendEvent(&m_lead, event);
}

void ChartScreenWindow::closeEvent(QCloseEvent *event)
{
    // The window manager's close on any screen is a wish to leave the run:
    // asked over this screen's chart, after this event is done with. The
    // run's own end closes the window without an event of its own (hide,
    // delete).
    if (event->spontaneous()) {
        event->ignore();
        QMetaObject::invokeMethod(
            &m_lead,
            [lead = &m_lead, self = QPointer<ChartScreenWindow>(this)] {
                lead->ConfirmExitOver(self ? static_cast<QWidget *>(self.data()) : lead);
            },
            Qt::QueuedConnection);
        return;
    }
    event->accept();
}
