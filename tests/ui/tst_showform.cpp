#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"
#include "logic/chart/runlog.h"
#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/profilefile.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "ui/leaveasker.h"
#include "ui/leavelayer.h"
#include "ui/lednumber.h"
#include "ui/showform.h"

#include "support/drawntext.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include "platform/network_qt.h"
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Answers the leave question from a script and notes what it saw.
class ScriptedAsker final : public LeaveAsker
{
public:
    QList<bool> answers;
    int asked = 0;
    bool timerRanWhileAsking = false;
    QTimer *timer = nullptr;

    bool confirmLeave(QWidget *) override
    {
        ++asked;
        if (timer && timer->isActive())
            timerRanWhileAsking = true;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

QImage Picture(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage Shown(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// One chart window with what it needs, opened and closed by the program
// controller as in the program.
struct Fixture
{
    TestFolder folder{TestFolder::WithDataSet};
    AppState state;
    ManualClock clock;
    ScriptedAsker asker;
    Rwini ini{folder.path()};
    RecordingOpener opener;
    const std::unique_ptr<NetworkAccess> network = MakeQtNetworkAccess();
    FixedConnectivity connectivity{false};
    FakeWindows windows{state};
    ProgramController controller{ProgramDeps{state, clock, ini, folder.path(), QStringLiteral("www.example.test"),
                                             QStringLiteral("127.0.0.1:9"), opener, *network, connectivity},
                                 windows};
    showform w{state, clock, folder.path(), asker};
    QStringList events;
    qint32 seconds = 0;

    Fixture()
    {
        asker.timer = w.findChild<QTimer *>(QStringLiteral("Tim"));
        // A run of any length: the seconds the test asks for, in place of
        // the ones the settings would give.
        windows.chartOpens = [this] {
            state.ChartSeconds = seconds;
            w.open();
        };
        QObject::connect(&w, &showform::onScreen, &w, [this] {
            events << QStringLiteral("on screen");
            controller.ChartOnScreen();
        });
        QObject::connect(&w, &showform::unloaded, &w, [this] {
            events << QStringLiteral("unloaded");
            controller.ChartClosed();
        });
        QObject::connect(&w, &showform::feedRefreshRequested, &w, [this] { events << QStringLiteral("feed"); });
        RunLog(ini, clock).UpdateRunLog(RunLog::ProgramStart);
        // The program has run an hour before the chart is opened, so a short
        // run stays well below 100 % (which would start a new period).
        clock.advance(3600);
    }

    // A run of this many seconds (-1 and below: manual) started as the
    // main window's buttons start it.
    void start(qint32 runSeconds)
    {
        seconds = runSeconds;
        controller.StartChart(runSeconds >= 0);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1);
            w.tick();
        }
    }

    template <typename T = QLabel> T *child(const char *name) const
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }

    bool barShown() const { return !child("labTim")->isHidden(); }
    bool pointerHidden() const { return w.cursor().shape() == Qt::BlankCursor; }

    QString stored(const char *key) const
    {
        return ProfileFile::ReadValue(folder.read(QStringLiteral("config.ini")), QStringLiteral("runtime"),
                                      QString::fromLatin1(key));
    }
};

bool HasDataSet(const TestFolder &folder)
{
    return QFile::exists(folder.file(QStringLiteral("img/imgtip0.gif")));
}

} // namespace

class TestShowForm : public QObject
{
    Q_OBJECT

private slots:
    void opensFullScreenWithChart();
    void barClocksReadable_data();
    void barClocksReadable();
    void drawsChartWhenPictureMissing();
    void spaceThenCancelKeepsRunThenOkCloses();
    void closeByTheWindowManagerAsks();
    void unloadOrder();
    void endsWithoutQuestion_data();
    void endsWithoutQuestion();
    void clickTargets_data();
    void clickTargets();
    void tipPictures();
    void mouseMovementShowsBarAndPointer();
    void windowKeptBetweenRuns();
    void keyboardChangesPaintNothing();
    void messageBoxAsker();
    void layerAsker_data();
    void layerAsker();
    void layerGoesWithItsWindow();
    void ledNumber();
};

// A whole screen's paint is dear: the window gaining or losing the keyboard
// (just after its first paint, at the leave question) paints nothing.
void TestShowForm::keyboardChangesPaintNothing()
{
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    Fixture f;
    f.w.installEventFilter(&count);
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTRY_VERIFY(count.paints > 0);
    QCoreApplication::processEvents();
    const int painted = count.paints;
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&f.w, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&f.w, &in);
    QCoreApplication::processEvents();
    QCOMPARE(count.paints, painted);
}

// The run time and the wall clock as drawn on the bar: at least 4.5:1
// against it, and tall enough to read.
void TestShowForm::barClocksReadable_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("minHeight");
    QTest::newRow("run time") << "labTim" << 12;
    QTest::newRow("wall clock") << "labtimnow" << 8;
}

void TestShowForm::barClocksReadable()
{
    QFETCH(QString, label);
    QFETCH(int, minHeight);
    Fixture f;
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.ticks(2);
    QLabel *clock = f.child(qPrintable(label));
    QVERIFY(clock->isVisible());
    const DrawnText seen = MeasureDrawnText(f.w.grab(clock->geometry()).toImage());
    QVERIFY2(
        seen.contrast >= 4.5,
        qPrintable(
            QStringLiteral("%1 on %2: %3:1").arg(seen.ink.name(), seen.ground.name()).arg(seen.contrast, 0, 'f', 2)));
    QVERIFY2(seen.height >= minHeight, qPrintable(QString::number(seen.height)));
}

void TestShowForm::opensFullScreenWithChart()
{
    Fixture f;
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));

    QVERIFY(f.state.ChartShowing);
    const auto *tim = f.child<QTimer>("Tim");
    QVERIFY(tim->isActive());
    QCOMPARE(tim->interval(), 1000);
    QCOMPARE(f.child("labTim")->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.child("labtimnow")->text(), QStringLiteral("00:00"));

    const Qt::WindowFlags flags = f.w.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(f.w.isFullScreen());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(f.w.geometry(), screen);

    // The bar: 30 pixels high across the top, the clock column at the right.
    const int w = screen.width();
    QCOMPARE(f.child("labtimnowTop")->geometry(), QRect(w - 69, 0, 69, 10));
    QCOMPARE(f.child("labtimnow")->geometry(), QRect(w - 69, 10, 69, 20));
    const QRect tim_ = f.child("labTim")->geometry();
    QVERIFY(qAbs(tim_.left() - (w / 2 - 46)) <= 1);
    QCOMPARE(tim_.right() + 1, w - 69);
    QCOMPARE(tim_.height(), 30);
    QCOMPARE(f.child("labTip")->geometry(), QRect(0, 0, tim_.left(), 30));
    QCOMPARE(f.child("ImgTip")->pos(), QPoint(0, 0));
    const auto *close = f.child<QPushButton>("Comclose");
    QCOMPARE(close->geometry(), QRect(w - 28, 0, 28, 28));
    QVERIFY(close->isVisible());
    QCOMPARE(close->text(), QStringLiteral("×"));

    // The chart fills the screen, below the bar.
    const QSize pixels = GetScreenSize();
    QCOMPARE(f.w.chartPixmap().size(), pixels);
    const QImage expected = LoadChartPicture(f.folder.path(), pixels);
    QCOMPARE(f.w.chartPixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    if (HasDataSet(f.folder)) {
        // The picture of the screen's own size, or (as for the offscreen
        // platform's 800 x 800) the chart drawn at that size: never another
        // size's picture stretched to it.
        const QString own = OwnChartPicturePath(f.folder.path(), pixels);
        QCOMPARE(expected, own.isEmpty() ? DrawChart(pixels) : Picture(own));
    }
    const QImage painted = f.w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(w / 2, screen.height() / 2), QPoint(3, screen.height() - 3), QPoint(w - 3, 40)})
        QCOMPARE(painted.pixel(p), expected.pixel(p));
}

void TestShowForm::drawsChartWhenPictureMissing()
{
    Fixture f;
    const QSize pixels = GetScreenSize();
    QFile::remove(OwnChartPicturePath(f.folder.path(), pixels));
    f.start(300);

    QVERIFY(!f.w.chartPixmap().isNull());
    QCOMPARE(f.w.chartPixmap().size(), pixels);
    QCOMPARE(f.w.chartPixmap().toImage().convertToFormat(QImage::Format_RGB32),
             LoadChartPicture(QStringLiteral("/nonexistent"), pixels));
}

void TestShowForm::spaceThenCancelKeepsRunThenOkCloses()
{
    Fixture f;
    f.state.RemindHours = 2;
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.ticks(10);
    QCOMPARE(f.state.ChartSeconds, 290);

    // Holding the space bar asks nothing; its release asks once.
    f.asker.answers = {false};
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&f.w, &repeat);
    QCOMPARE(f.asker.asked, 0);
    QTest::keyClick(&f.w, Qt::Key_Space);
    QCOMPARE(f.asker.asked, 1);
    QVERIFY(!f.asker.timerRanWhileAsking);

    // Cancel: the run goes on from the same second.
    QVERIFY(f.w.isOpen());
    QVERIFY(f.w.isVisible());
    QVERIFY(f.child<QTimer>("Tim")->isActive());
    QCOMPARE(f.state.ChartSeconds, 290);
    QVERIFY(f.state.ChartShowing);
    f.ticks(1);
    QCOMPARE(f.child("labTim")->text(), QStringLiteral("00:04:50"));

    // Escape asks too, once for its press and release; Cancel again.
    f.asker.answers = {false};
    QTest::keyClick(&f.w, Qt::Key_Escape);
    QCOMPARE(f.asker.asked, 2);
    QVERIFY(f.w.isOpen());
    // Other keys ask nothing.
    QTest::keyClick(&f.w, Qt::Key_A);
    QTest::keyClick(&f.w, Qt::Key_Return);
    QCOMPARE(f.asker.asked, 2);

    // OK: the window closes and the 11 s on the chart are logged.
    f.asker.answers = {true};
    QTest::keyClick(&f.w, Qt::Key_Space);
    QCOMPARE(f.asker.asked, 3);
    QVERIFY(!f.w.isOpen());
    QVERIFY(!f.w.isVisible());
    QVERIFY(!f.child<QTimer>("Tim")->isActive());
    QVERIFY(!f.state.ChartShowing);
    QCOMPARE(f.stored("usetime"), QStringLiteral("11"));
    QCOMPARE(f.controller.rests().reminder().next(), f.clock.now().addSecs(2 * 3600));
    QCOMPARE(f.events, QStringList{"unloaded"});
    QVERIFY(f.w.chartPixmap().isNull());
}

// Alt+F4 and the title bar's close come from the window manager: they ask
// the leave question like the space bar rather than end the run unseen.
void TestShowForm::closeByTheWindowManagerAsks()
{
    Fixture f;
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.ticks(10);
    f.asker.answers = {false, true};
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(f.w.windowHandle());
    QTRY_COMPARE(f.asker.asked, 1);
    QVERIFY(f.w.isOpen());
    QVERIFY(f.w.isVisible());
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(f.w.windowHandle());
    QTRY_COMPARE(f.asker.asked, 2);
    QVERIFY(!f.w.isOpen());
    // Whichever way it ends, the run log has the run. The window told of its
    // first paint once, however often it painted.
    QCOMPARE(f.stored("usetime"), QStringLiteral("10"));
    QCOMPARE(f.events, (QStringList{"on screen", "unloaded"}));
}

// When the window tells that it has closed, it is off the screen and the
// state says so; the run's seconds are in the run log, and the reminder
// counts an interval from the run's end.
void TestShowForm::unloadOrder()
{
    Fixture f;
    f.start(300);
    f.ticks(5);

    QString atUnloaded;
    connect(&f.w, &showform::unloaded, this, [&] {
        atUnloaded = QStringLiteral("showing=%1 visible=%2").arg(f.state.ChartShowing).arg(f.w.isVisible());
    });

    f.asker.answers = {true};
    f.w.ConfirmExit();

    QCOMPARE(atUnloaded, QStringLiteral("showing=0 visible=0"));
    QCOMPARE(f.stored("usetime"), QStringLiteral("5"));
    QCOMPARE(f.controller.rests().reminder().elapsed(), 0);
    QCOMPARE(f.controller.rests().reminder().next(), f.clock.now().addSecs(3600));
}

void TestShowForm::endsWithoutQuestion_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("last");

    QTest::newRow("countdown") << 3 << 3 << "00:00:01";
    QTest::newRow("manual at its limit") << -32764 << 3 << "09:06:06";
}

void TestShowForm::endsWithoutQuestion()
{
    QFETCH(int, start);
    QFETCH(int, ticks);
    QFETCH(QString, last);

    Fixture f;
    f.start(start);
    f.ticks(ticks - 1);
    QVERIFY(f.w.isOpen());
    f.ticks(1);
    QCOMPARE(f.child("labTim")->text(), last);
    QVERIFY(!f.w.isOpen());
    QVERIFY(!f.w.isVisible());
    QCOMPARE(f.asker.asked, 0);
    QCOMPARE(f.events, QStringList{"unloaded"});
    QCOMPARE(f.stored("usetime"), QString::number(ticks));
}

void TestShowForm::clickTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asks");

    QTest::newRow("chart") << "showform" << true;
    QTest::newRow("labTim") << "labTim" << true;
    QTest::newRow("labtimnow") << "labtimnow" << true;
    QTest::newRow("labTip") << "labTip" << true;
    QTest::newRow("Comclose") << "Comclose" << true;
    QTest::newRow("ImgTip") << "ImgTip" << false;
    QTest::newRow("labtimnowTop") << "labtimnowTop" << false;
}

void TestShowForm::clickTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, asks);

    Fixture f;
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QWidget *widget = target == "showform" ? &f.w : f.w.findChild<QWidget *>(target);
    QVERIFY(widget);
    const QPoint at = target == "showform" ? QPoint(f.w.width() / 2, f.w.height() / 2)
                      : target == "labTip" ? QPoint(widget->width() - 3, widget->height() / 2)
                                           : widget->rect().center();

    f.asker.answers = {false};
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QCOMPARE(f.asker.asked, asks ? 1 : 0);
    QVERIFY(f.w.isOpen());
    QTest::mouseClick(widget, Qt::RightButton, {}, at);
    QCOMPARE(f.asker.asked, asks ? 1 : 0);

    if (asks) {
        f.asker.answers = {true};
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QVERIFY(!f.w.isOpen());
    }
}

void TestShowForm::tipPictures()
{
    Fixture f;
    if (!HasDataSet(f.folder))
        QSKIP("the data set's tip pictures are not built");
    const QString start = f.folder.file(QStringLiteral("img/imgtipstart.gif"));
    const QString tip0 = f.folder.file(QStringLiteral("img/imgtip0.gif"));
    const QString tip1 = f.folder.file(QStringLiteral("img/imgtip1.gif"));
    const QString tip2 = f.folder.file(QStringLiteral("img/imgtip2.gif"));
    const QImage startPicture = Picture(start), pic0 = Picture(tip0), pic2 = Picture(tip2);
    QVERIFY(startPicture != pic0 && pic0 != pic2);
    const QLabel *img = f.child("ImgTip");

    f.start(300);
    QCOMPARE(Shown(img), startPicture);
    f.ticks(10); // c = 290
    QCOMPARE(Shown(img), startPicture);
    f.ticks(1); // c = 289
    QCOMPARE(Shown(img), pic0);

    // The picture is loaded when it changes, not on every tick.
    QVERIFY(QFile::remove(tip0));
    QVERIFY(QFile::copy(tip2, tip0));
    f.ticks(1);
    QCOMPARE(Shown(img), pic0);

    // A missing tip picture keeps the one shown before.
    QVERIFY(QFile::remove(tip1));
    f.ticks(100); // c = 188
    QCOMPARE(Shown(img), pic0);
    f.ticks(100); // c = 88
    QCOMPARE(Shown(img), pic2);

    // The next run opens with the opening picture again.
    f.asker.answers = {true};
    f.w.ConfirmExit();
    f.start(-1);
    QCOMPARE(Shown(img), startPicture);
    f.ticks(1);
    QCOMPARE(Shown(img), pic2);
}

void TestShowForm::mouseMovementShowsBarAndPointer()
{
    Fixture f;
    f.start(-1);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTest::mouseMove(&f.w, QPoint(300, 300));
    QVERIFY(!f.pointerHidden());

    f.ticks(13);
    QVERIFY(!f.barShown());
    QVERIFY(f.pointerHidden()); // hidden on tick 7

    // The toolkit reports a move at the unchanged place when the cursor
    // changes or the bar hides; that is not the user's movement.
    QMouseEvent still(QEvent::MouseMove, QPointF(300, 300), f.w.mapToGlobal(QPointF(300, 300)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.w, &still);
    QVERIFY(!f.barShown());
    QVERIFY(f.pointerHidden());
    QCOMPARE(f.w.run().tipCounter(), 13);

    // A real movement over the chart shows both and restarts both periods.
    QTest::mouseMove(&f.w, QPoint(310, 305));
    QVERIFY(f.barShown());
    QVERIFY(!f.pointerHidden());
    QCOMPARE(f.w.run().tipCounter(), 0);
    QCOMPARE(f.w.run().idleCounter(), 0);
    f.ticks(6);
    QVERIFY(!f.pointerHidden());
    f.ticks(1);
    QVERIFY(f.pointerHidden());
    f.ticks(5); // 12 ticks since the movement
    QVERIFY(f.barShown());
    f.ticks(1);
    QVERIFY(!f.barShown());

    // Movement over the close button does not count; over the chart where
    // the hidden bar was, it does.
    auto *close = f.child<QPushButton>("Comclose");
    QTest::mouseMove(close, QPoint(10, 10));
    QTest::mouseMove(close, QPoint(14, 12));
    QVERIFY(f.pointerHidden());
    QVERIFY(!f.barShown());
    QTest::mouseMove(&f.w, QPoint(f.w.width() / 2, 15));
    QVERIFY(f.barShown());
    QVERIFY(!f.pointerHidden());

    // Movement over the shown bar does not count either.
    f.ticks(7);
    QVERIFY(f.pointerHidden());
    auto *tim = f.child("labTim");
    QTest::mouseMove(tim, QPoint(20, 10));
    QTest::mouseMove(tim, QPoint(25, 12));
    QVERIFY(f.pointerHidden());
    QCOMPARE(f.w.run().tipCounter(), 7);

    // The question shows the pointer; Cancel leaves it shown until the idle rule.
    f.asker.answers = {false};
    f.w.ConfirmExit();
    QVERIFY(!f.pointerHidden());
    QCOMPARE(f.w.run().idleCounter(), 0); // 7 ticks: just hidden and reset
    f.ticks(6);
    QVERIFY(!f.pointerHidden());
    f.ticks(1);
    QVERIFY(f.pointerHidden());

    // A pointer resting over the bar: the bar hides under it, and the move
    // reported on the chart then is not the user's either.
    QTest::mouseMove(&f.w, QPoint(200, 200));
    QTest::mouseMove(&f.w, QPoint(f.w.width() / 2 + 10, 12)); // onto labTim
    f.ticks(12);
    QVERIFY(f.barShown());
    f.ticks(1);
    QVERIFY(!f.barShown());
    QMouseEvent revealed(QEvent::MouseMove, QPointF(f.w.width() / 2 + 10, 12),
                         f.w.mapToGlobal(QPointF(f.w.width() / 2 + 10, 12)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(&f.w, &revealed);
    QCoreApplication::processEvents();
    QVERIFY(!f.barShown());
}

void TestShowForm::windowKeptBetweenRuns()
{
    Fixture f;
    f.start(300);
    f.ticks(20);
    QCOMPARE(f.events, QStringList{"feed"});
    f.asker.answers = {true};
    f.w.ConfirmExit();
    QVERIFY(!f.w.isOpen());
    const int tipCounter = f.w.run().tipCounter();
    QCOMPARE(tipCounter, 20);

    f.events.clear();
    f.start(-1);
    QVERIFY(f.w.isOpen());
    QVERIFY(f.w.isVisible());
    QVERIFY(f.state.ChartShowing);
    QCOMPARE(f.child("labTim")->text(), QStringLiteral("00:00:00"));
    QVERIFY(f.barShown()); // a run opens with the bar shown, whatever the counter
    QVERIFY(!f.w.chartPixmap().isNull());
    f.ticks(19);
    QCOMPARE(f.w.run().tipCounter(), (tipCounter + 19) % 61);
    QCOMPARE(f.events, QStringList{"feed"});
}

void TestShowForm::messageBoxAsker()
{
    for (bool ok : {false, true}) {
        QWidget chart(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        chart.show();
        QString seen;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            const bool okCancel = box->standardButtons() == (QMessageBox::Ok | QMessageBox::Cancel);
            seen = QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(box->text(), box->windowTitle())
                       .arg(box->icon() == QMessageBox::Question)
                       .arg(okCancel)
                       .arg(box->defaultButton() == box->button(QMessageBox::Cancel))
                       .arg(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            if (ok)
                box->button(QMessageBox::Ok)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        MessageBoxLeaveAsker asker;
        QCOMPARE(asker.confirmLeave(&chart), ok);
        QCOMPARE(seen, QStringLiteral("确实要退出全屏吗？一定要坚持下去哦！|退出全屏确认|1|1|1|1"));
    }
}

// The question drawn inside the chart window it is asked over, answered by
// the mouse or by keys given to any of the program's windows; clicks on the
// chart around it answer nothing.
void TestShowForm::layerAsker_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<bool>("leave");

    QTest::newRow("OK clicked") << "chart" << QStringList{"click leaveOk"} << true;
    QTest::newRow("Cancel clicked") << "chart" << QStringList{"click leaveCancel"} << false;
    QTest::newRow("Escape") << "chart" << QStringList{"Escape"} << false;
    QTest::newRow("Return on the default") << "chart" << QStringList{"Return"} << false;
    QTest::newRow("space on the default") << "chart" << QStringList{"Space"} << false;
    QTest::newRow("Tab, Return") << "chart" << QStringList{"Tab", "Return"} << true;
    QTest::newRow("Left, space") << "chart" << QStringList{"Left", "Space"} << true;
    QTest::newRow("Tab twice, Return") << "chart" << QStringList{"Tab", "Tab", "Return"} << false;
    QTest::newRow("Tab, Escape") << "chart" << QStringList{"Tab", "Escape"} << false;
    QTest::newRow("keys to another screen's chart") << "other" << QStringList{"Tab", "Return"} << true;
    QTest::newRow("Escape to another screen's chart") << "other" << QStringList{"Escape"} << false;
}

void TestShowForm::layerAsker()
{
    QFETCH(QString, where);
    QFETCH(QStringList, input);
    QFETCH(bool, leave);

    QWidget chart(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    chart.resize(1024, 768);
    chart.show();
    QWidget other(nullptr, Qt::Window | Qt::FramelessWindowHint);
    other.resize(640, 480);
    other.show();
    QWidget *keys = where == "chart" ? &chart : &other;

    bool answered = false;
    QString seen;
    QTimer::singleShot(0, this, [&] {
        auto *layer = chart.findChild<QWidget *>(QStringLiteral("leaveQuestion"));
        if (!layer || !layer->isVisible())
            return;
        const auto text = [&](const char *name) {
            auto *label = layer->findChild<QLabel *>(QLatin1String(name));
            return label ? label->text() : QString();
        };
        const auto button = [&](const QString &name) { return layer->findChild<QPushButton *>(name); };
        seen = QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(text("leaveTitle"), text("leaveText"), button(QStringLiteral("leaveOk"))->text(),
                        button(QStringLiteral("leaveCancel"))->text())
                   .arg(layer->geometry().center() == chart.rect().center());
        // Clicks on the chart around the question answer nothing.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(keys, Qt::Key_A);
        QCoreApplication::processEvents();
        for (const QString &step : input) {
            QVERIFY(!answered);
            if (step.startsWith(QLatin1String("click ")))
                QTest::mouseClick(button(step.mid(6)), Qt::LeftButton);
            else
                QTest::keyClick(keys, step == "Escape"   ? Qt::Key_Escape
                                      : step == "Return" ? Qt::Key_Return
                                      : step == "Space"  ? Qt::Key_Space
                                      : step == "Tab"    ? Qt::Key_Tab
                                                         : Qt::Key_Left);
        }
    });
    LayerLeaveAsker asker;
    QCOMPARE(asker.confirmLeave(&chart), leave);
    answered = true;
    QCOMPARE(seen, QStringLiteral("退出全屏确认|确实要退出全屏吗？一定要坚持下去哦！|确定|取消|1"));
    // Gone once answered.
    QVERIFY(!chart.findChild<QWidget *>(QStringLiteral("leaveQuestion")));
}

// A screen unplugged while the question is over its chart: no answer is a
// No, and the program is not held.
void TestShowForm::layerGoesWithItsWindow()
{
    auto *chart = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    chart->resize(800, 600);
    chart->show();
    QTimer::singleShot(0, chart, [chart] { delete chart; });
    LayerLeaveAsker asker;
    QCOMPARE(asker.confirmLeave(chart), false);
}

void TestShowForm::ledNumber()
{
    TestFolder folder(TestFolder::WithDataSet);
    if (!HasDataSet(folder))
        QSKIP("the data set's digit pictures are not built");
    QWidget owner;
    std::array<QLabel *, 4> imgLED{};
    for (auto &label : imgLED)
        label = new QLabel(&owner);
    const QImage point = Picture(folder.file(QStringLiteral("img/led/point.gif")));
    imgLED[2]->setPixmap(QPixmap::fromImage(point));
    auto digit = [&](char d) { return Picture(folder.file(QStringLiteral("img/led/%1.gif").arg(d))); };

    ShowLedNumber(QStringLiteral("21.4"), imgLED, folder.path());
    QCOMPARE(Shown(imgLED[0]), digit('2'));
    QCOMPARE(Shown(imgLED[1]), digit('1'));
    QCOMPARE(Shown(imgLED[3]), digit('4'));
    QCOMPARE(Shown(imgLED[2]), point);

    ShowLedNumber(QStringLiteral("7.5"), imgLED, folder.path());
    QVERIFY(imgLED[0]->pixmap().isNull());
    QCOMPARE(Shown(imgLED[1]), digit('7'));
    QCOMPARE(Shown(imgLED[3]), digit('5'));
    QCOMPARE(Shown(imgLED[2]), point);
}

QTEST_MAIN(TestShowForm)
#include "tst_showform.moc"
