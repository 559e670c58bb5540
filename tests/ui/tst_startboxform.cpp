/*
 * Exercises the start-box reminder pop-up as a user would meet it. It checks the pop-up's layout
 * and its place near the bottom-right of the primary screen, the 100 ms countdown driven tick by
 * tick, the four ways to close it, the close-mark hover, the background picture, the countdown's
 * readability and focus without activation. Most tests stop the form's own timer and call tick()
 * so counts are exact. The QPointer and the Destroyed helper notice deletion, since the form
 * deletes itself on close.
 */
#include "state/appstate.h"
#include "support/drawntext.h"
#include "support/testfolder.h"
#include "ui/startboxform.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Top-left corner of a 257×196 window, 5 px from the right and 15 px from the bottom of the
// primary screen; on a 1920×1080 screen at the origin this is (1920-257-5, 1080-196-15) = (1658,
// 869).
QPoint LoadPlace()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QPoint(s.right() + 1 - 257 - 5, s.bottom() + 1 - 196 - 15);
}

// The same corner 21 px higher, 36 px from the bottom; on 1920×1080 it gives (1658, 848). The
// pop-up moves here from LoadPlace on its second tick.
QPoint RaisedPlace()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QPoint(s.right() + 1 - 257 - 5, s.bottom() + 1 - 196 - 36);
}

// A deleted-on-close window is gone once deferred deletions ran.
bool Destroyed(const QPointer<startboxform> &form)
{
    // Deferred deletions run only from the event loop, so they are flushed here by hand; otherwise
    // a closed form would still be alive and the QPointer not yet null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

// What the program's windows do at each reminder: the pop-up there is
// shown again, or a new one is made.
struct Reminders
{
    // Held by reference, so a test can change settings such as AutoHidePopup after pop-ups exist.
    const AppState &state;
    QString folder;
    // The QPointer nulls itself when a closed pop-up is deleted, which is how remind() knows to
    // build a new one instead of touching a dead window.
    QPointer<startboxform> popup;
    int created = 0;
    // Deletes a pop-up still open at the end of the test; if it already closed, the pointer is
    // null and the delete does nothing.
    ~Reminders() { delete popup; }
    void remind()
    {
        if (!popup) {
            popup = new startboxform(state, folder);
            ++created;
        }
        popup->showReminder();
    }
};
} // namespace

// Each private slot is run by QTEST_MAIN as one test, and the *_data slots supply rows for the
// test of the same name.
class TestStartBoxForm : public QObject
{
    Q_OBJECT
private slots:
    void design();
    void countdownOnTheWindow();
    void autoHideOffHidesLabelsAndStays();
    void closeWays_data();
    void closeWays();
    void closeMarkHover();
    void backgroundPicture();
    void secondReminderReshowsTheSamePopup();
    void opensWithoutTakingTheKeyboard();
    void countdownReadable_data();
    void countdownReadable();
};

void TestStartBoxForm::design()
{
    AppState state;
    TestFolder folder;
    startboxform form(state, folder.path());

    QCOMPARE(form.objectName(), QStringLiteral("startboxform"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quellmor电脑版|提醒窗口"));
    QCOMPARE(form.size(), QSize(257, 196));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(form.pos(), LoadPlace());

    struct Expected
    {
        const char *name;
        QString text;
        QRect place;
    };
    // Each row is an object name, its starting text and its rectangle in window coordinates; the
    // countdown label starts at 180 seconds.
    const Expected controls[] = {
        {"Lab", QStringLiteral("180"), QRect(76, 109, 36, 18)},
        {"Label1", QStringLiteral("秒后关闭"), QRect(116, 112, 53, 13)},
        {"Label2", QStringLiteral("×"), QRect(242, 5, 11, 11)},
    };
    for (const Expected &c : controls) {
        auto *label = form.findChild<QLabel *>(QLatin1String(c.name));
        QVERIFY2(label, c.name);
        QCOMPARE(label->text(), c.text);
        QCOMPARE(label->geometry(), c.place);
        QVERIFY(!label->autoFillBackground());
    }
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Lab"))->palette().color(QPalette::WindowText),
             QColor(0x59, 0x59, 0x59));

    auto *ok = form.findChild<QPushButton *>(QStringLiteral("ComOK"));
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("ComCancel"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("打开主窗口"));
    QCOMPARE(cancel->text(), QStringLiteral("不了下次吧"));
    QCOMPARE(ok->geometry(), QRect(16, 128, 149, 25));
    QCOMPARE(cancel->geometry(), QRect(16, 160, 149, 25));
    // 稍后提醒 beside them, inside the window, over none of the others.
    auto *later = form.findChild<QPushButton *>(QStringLiteral("ComLater"));
    QVERIFY(later);
    QCOMPARE(later->text(), QStringLiteral("稍后提醒"));
    QVERIFY(form.rect().contains(later->geometry()));
    // Only direct children are compared, since nested widgets' geometries are relative to their
    // own parents and would give false overlaps.
    for (QWidget *other : form.findChildren<QWidget *>()) {
        if (other != later && other->parentWidget() == &form)
            QVERIFY2(!other->geometry().intersects(later->geometry()), qPrintable(other->objectName()));
    }
    // Its whole text fits.
    QVERIFY(QFontMetrics(later->font()).horizontalAdvance(later->text()) < later->width() - 4);
    QVERIFY(ok->font().bold());
    QCOMPARE(ok->font().pointSizeF(), 10.5);

    auto *tim = form.findChild<QTimer *>(QStringLiteral("Tim"));
    QVERIFY(tim);
    // 100 ms ticks: the count starts at 1800 ticks, shown as 180 seconds.
    QCOMPARE(tim->interval(), 100);
    QVERIFY(tim->isActive());
}

void TestStartBoxForm::countdownOnTheWindow()
{
    AppState state;
    state.AutoHidePopup = true;
    TestFolder folder;
    QPointer<startboxform> form = new startboxform(state, folder.path());
    // Stopped so that only the manual tick() calls below move the count; a running timer would add
    // ticks while the test runs.
    form->findChild<QTimer *>(QStringLiteral("Tim"))->stop(); // the test drives the ticks
    form->showReminder();
    auto *lab = form->findChild<QLabel *>(QStringLiteral("Lab"));
    QVERIFY(lab->isVisible());
    QCOMPARE(lab->text(), QStringLiteral("180"));

    form->tick();
    QCOMPARE(lab->text(), QStringLiteral("179"));
    QCOMPARE(form->pos(), LoadPlace());
    form->tick();
    QCOMPARE(form->pos(), RaisedPlace());
    // After the two ticks above, this brings the total to 1799, leaving one tick: the label shows
    // it floored to whole seconds, so 1799 → 179 and 1 → 0.
    for (int t = 3; t <= 1799; ++t)
        form->tick();
    QCOMPARE(lab->text(), QStringLiteral("0"));
    QVERIFY(!Destroyed(form));
    // The 1800th tick reaches zero and, with auto-hide on, closes the pop-up.
    form->tick();
    QVERIFY(Destroyed(form));
}

void TestStartBoxForm::autoHideOffHidesLabelsAndStays()
{
    AppState state;
    state.AutoHidePopup = false;
    TestFolder folder;
    QPointer<startboxform> form = new startboxform(state, folder.path());
    form->findChild<QTimer *>(QStringLiteral("Tim"))->stop();
    form->showReminder();
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("Lab"))->isHidden());
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("Label1"))->isHidden());
    // 2000 ticks go past where an auto-hiding pop-up would have closed; with auto-hide off the
    // pop-up still moves up and stays open.
    for (int t = 1; t <= 2000; ++t)
        form->tick();
    QVERIFY(!Destroyed(form));
    QCOMPARE(form->pos(), RaisedPlace());

    // Switched on later: the labels stay hidden, the caption runs, but the
    // count is past zero, so it never closes by itself.
    state.AutoHidePopup = true;
    form->tick();
    // The count kept running while hidden: 2001 ticks from 1800 leave -201, shown floored as -21.
    // Closing happens only on reaching zero, so a count already below it never triggers it.
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Lab"))->text(), QStringLiteral("-21"));
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("Lab"))->isHidden());
    QVERIFY(!Destroyed(form));
    delete form;
}

void TestStartBoxForm::closeWays_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("openRequests");
    QTest::addColumn<int>("snoozes");

    // Only the main-window button asks to open it and only ComLater asks to snooze, yet every row
    // expects the pop-up to close.
    QTest::newRow("ComOK") << "ComOK" << 1 << 0;
    QTest::newRow("ComCancel") << "ComCancel" << 0 << 0;
    QTest::newRow("Label2") << "Label2" << 0 << 0;
    QTest::newRow("ComLater") << "ComLater" << 0 << 1;
}

void TestStartBoxForm::closeWays()
{
    QFETCH(QString, control);
    QFETCH(int, openRequests);
    QFETCH(int, snoozes);
    AppState state;
    TestFolder folder;
    QPointer<startboxform> form = new startboxform(state, folder.path());
    form->showReminder();
    QSignalSpy spy(form.data(), &startboxform::openMainRequested);
    QSignalSpy snoozeSpy(form.data(), &startboxform::snoozeRequested);

    auto *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    // (5, 5) falls inside every control, including the 11×11 close mark.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), openRequests);
    QCOMPARE(snoozeSpy.count(), snoozes);
    QVERIFY(Destroyed(form));
}

void TestStartBoxForm::closeMarkHover()
{
    AppState state;
    TestFolder folder;
    startboxform form(state, folder.path());
    form.showReminder();
    auto *mark = form.findChild<QLabel *>(QStringLiteral("Label2"));
    auto moveOver = [](QWidget *w, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };

    // Hovering the mark fills its background with the palette's Button colour; a move over bare
    // window area clears it.
    moveOver(mark, QPoint(5, 5));
    QVERIFY(mark->autoFillBackground());
    QCOMPARE(mark->palette().color(QPalette::Window), mark->palette().color(QPalette::Button));
    moveOver(&form, QPoint(100, 40));
    QVERIFY(!mark->autoFillBackground());

    moveOver(mark, QPoint(5, 5));
    QVERIFY(mark->autoFillBackground());
    // Leaving across the edge straight from the mark keeps it lit until the
    // pointer next moves over the bare window.
    QEvent leave(QEvent::Leave);
    // A Leave event alone does not clear the highlight; only the next move over the window itself
    // does.
    QApplication::sendEvent(mark, &leave);
    QVERIFY(mark->autoFillBackground());
    moveOver(&form, QPoint(100, 40));
    QVERIFY(!mark->autoFillBackground());
}

void TestStartBoxForm::backgroundPicture()
{
    AppState state;
    TestFolder withPicture;
    // One pixel shorter than the window; the colour is checked at (40, 40), well inside the
    // picture.
    QImage picture(257, 195, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x60, 0xA0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Stored as PNG under a .gif name, so the form must detect the format from the bytes.
    picture.save(&buffer, "PNG"); // read by content, whatever the name says
    withPicture.write(QStringLiteral("img/startbox.gif"), bytes);

    startboxform drawn(state, withPicture.path());
    const QImage face = drawn.grab().toImage();
    QCOMPARE(face.pixelColor(40, 40), QColor(0x20, 0x60, 0xA0));

    TestFolder without;
    startboxform plain(state, without.path());
    const QColor bare = plain.grab().toImage().pixelColor(40, 40);
    // With no picture the ground stays light; the colour name is printed if the check fails.
    QVERIFY2(bare.lightness() > 200, qPrintable(bare.name()));
}

// A user typing in another window keeps typing there: the pop-up comes up
// without being activated, and its focus is ready on ComCancel for when the
// user clicks into it.
// The seconds and the words beside them, as drawn on the pop-up's ground
// in either language: at least 4.5:1 against it, and digits tall enough to
// read.
void TestStartBoxForm::countdownReadable_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("minHeight");
    QTest::newRow("seconds") << "Lab" << 9;
    QTest::newRow("秒后关闭") << "Label1" << 8;
}

void TestStartBoxForm::countdownReadable()
{
    QFETCH(QString, label);
    QFETCH(int, minHeight);
    // The folder with the data set stands in for the pop-up's real ground, so contrast is measured
    // against what users see.
    TestFolder folder(TestFolder::WithDataSet);
    AppState state;
    state.AutoHidePopup = true;
    startboxform form(state, folder.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *text = form.findChild<QLabel *>(label);
    QVERIFY(text && text->isVisible());
    // Only the label's rectangle is grabbed, so MeasureDrawnText finds ink and ground within that
    // label alone.
    const QImage drawn = form.grab(text->geometry()).toImage();
    const DrawnText seen = MeasureDrawnText(drawn);
    QVERIFY2(
        seen.contrast >= 4.5,
        qPrintable(
            QStringLiteral("%1 on %2: %3:1").arg(seen.ink.name(), seen.ground.name()).arg(seen.contrast, 0, 'f', 2)));
    QVERIFY2(seen.height >= minHeight, qPrintable(QString::number(seen.height)));
}

void TestStartBoxForm::opensWithoutTakingTheKeyboard()
{
    AppState state;
    TestFolder folder;
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    // Waits until the window system has activated the other window, so the later check starts from
    // a known active window.
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);

    startboxform form(state, folder.path());
    form.showReminder();
    QVERIFY(form.isVisible());
    // The pop-up must not take activation, yet its focus widget is already set to ComCancel.
    QVERIFY(form.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(form.focusWidget(), form.findChild<QWidget *>(QStringLiteral("ComCancel")));
    // Whether the window system leaves the keyboard where it was: the
    // offscreen platform activates every window it shows, so this part is
    // checked on a real X server with a window manager (e2e_windows).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("the offscreen platform activates every window it shows");
    // Gives the window system time to activate the pop-up if it were going to.
    QTest::qWait(300);
    QCOMPARE(QApplication::activeWindow(), &elsewhere);
}

void TestStartBoxForm::secondReminderReshowsTheSamePopup()
{
    AppState state;
    state.AutoHidePopup = true;
    TestFolder folder;
    Reminders target{state, folder.path()};

    target.remind();
    QCOMPARE(target.created, 1);
    QPointer<startboxform> first = target.popup;
    QVERIFY(first && first->isVisible());
    // Stopped after the first reminder so the 250 manual ticks below are the only ones counted.
    first->findChild<QTimer *>(QStringLiteral("Tim"))->stop();
    QCOMPARE(first->focusWidget(), first->findChild<QWidget *>(QStringLiteral("ComCancel")));

    for (int t = 0; t < 250; ++t)
        first->tick();
    // Meanwhile the user has put the focus elsewhere on the pop-up.
    first->findChild<QWidget *>(QStringLiteral("ComOK"))->setFocus();

    target.remind();
    QCOMPARE(target.created, 1);
    QCOMPARE(target.popup.data(), first.data());
    // The second reminder neither rebuilt nor reset the pop-up: 1800 - 250 = 1550 ticks, shown as
    // 155, and focus went back to ComCancel.
    QCOMPARE(first->ticksLeft(), 1550); // its countdown ran on
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("Lab"))->text(), QStringLiteral("155"));
    QCOMPARE(first->focusWidget(), first->findChild<QWidget *>(QStringLiteral("ComCancel")));

    // Once closed, the next reminder opens a fresh one.
    first->close();
    QVERIFY(Destroyed(first));
    target.remind();
    QCOMPARE(target.created, 2);
    QVERIFY(target.popup);
    // A fresh pop-up starts its count over at 1800 ticks.
    QCOMPARE(target.popup->ticksLeft(), 1800);
}

QTEST_MAIN(TestStartBoxForm)
#include "tst_startboxform.moc"
