#include "state/appstate.h"
#include "ui/traymodule.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// The tray icon on the offscreen platform: no notification area, but the
// icon object, its menu, tip and click signals are all there.
class TestTrayModule : public QObject
{
    Q_OBJECT
private slots:
    void iconTakesOwnersIconAndMenu();
    void leftClick_data();
    void leftClick();
    void otherClicksDoNotToggle();
    void tipIsCutAndKeptAcrossAdd();
    void removeTakesTheIconAway();
    void noNotificationAreaOffscreen();
};

namespace {
QIcon ProgramIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

QSystemTrayIcon *IconOf(TrayModule &tray)
{
    return tray.findChild<QSystemTrayIcon *>();
}
} // namespace

void TestTrayModule::iconTakesOwnersIconAndMenu()
{
    AppState state;
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu(QStringLiteral("trayMenu"));
    TrayModule tray(state);
    tray.AddTrayIcon(&owner, &menu);

    QSystemTrayIcon *icon = IconOf(tray);
    QVERIFY(icon);
    QCOMPARE(icon->contextMenu(), &menu);
    QVERIFY(!icon->icon().isNull());
    QCOMPARE(icon->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::darkGreen));
    QVERIFY(icon->isVisible());
}

void TestTrayModule::leftClick_data()
{
    QTest::addColumn<QString>("windowState");
    QTest::addColumn<bool>("configOpen");
    QTest::addColumn<int>("shows");
    QTest::addColumn<int>("hides");

    QTest::newRow("shown") << "shown" << false << 0 << 1;
    QTest::newRow("hidden") << "hidden" << false << 1 << 0;
    QTest::newRow("minimized") << "minimized" << false << 1 << 0;
    QTest::newRow("shown, settings open") << "shown" << true << 0 << 1;
    QTest::newRow("hidden, settings open") << "hidden" << true << 0 << 1;
    QTest::newRow("minimized, settings open") << "minimized" << true << 0 << 0;
}

void TestTrayModule::leftClick()
{
    QFETCH(QString, windowState);
    QFETCH(bool, configOpen);
    QFETCH(int, shows);
    QFETCH(int, hides);

    AppState state;
    state.ConfigOpen = configOpen;
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    owner.resize(200, 100);
    if (windowState == QLatin1String("shown"))
        owner.show();
    else if (windowState == QLatin1String("minimized"))
        owner.showMinimized();
    QMenu menu;
    TrayModule tray(state);
    tray.AddTrayIcon(&owner, &menu);
    QSignalSpy showSpy(&tray, &TrayModule::showRequested);
    QSignalSpy hideSpy(&tray, &TrayModule::hideRequested);

    emit IconOf(tray)->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(showSpy.count(), shows);
    QCOMPARE(hideSpy.count(), hides);
}

void TestTrayModule::otherClicksDoNotToggle()
{
    AppState state;
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    owner.show();
    QMenu menu;
    TrayModule tray(state);
    tray.AddTrayIcon(&owner, &menu);
    QSignalSpy showSpy(&tray, &TrayModule::showRequested);
    QSignalSpy hideSpy(&tray, &TrayModule::hideRequested);

    QSystemTrayIcon *icon = IconOf(tray);
    emit icon->activated(QSystemTrayIcon::Context);
    emit icon->activated(QSystemTrayIcon::MiddleClick);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(showSpy.count(), 0);
    QCOMPARE(hideSpy.count(), 0);
}

void TestTrayModule::tipIsCutAndKeptAcrossAdd()
{
    AppState state;
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu;
    TrayModule tray(state);
    // The start-up tip may come before the icon is up.
    tray.SetTrayTip(QStringLiteral("Quellmor电脑版"));
    tray.AddTrayIcon(&owner, &menu);
    QCOMPARE(IconOf(tray)->toolTip(), QStringLiteral("Quellmor电脑版"));

    tray.SetTrayTip(QStringLiteral("Quellmor电脑版 - 下次提醒：09:30"));
    QCOMPARE(IconOf(tray)->toolTip(), QStringLiteral("Quellmor电脑版 - 下次提醒：09:30"));

    tray.SetTrayTip(QString(80, QChar(0x6C34)));
    QCOMPARE(IconOf(tray)->toolTip(), QString(63, QChar(0x6C34)));
    QCOMPARE(tray.tip(), QString(63, QChar(0x6C34)));
}

void TestTrayModule::removeTakesTheIconAway()
{
    AppState state;
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu;
    TrayModule tray(state);
    tray.AddTrayIcon(&owner, &menu);
    QPointer<QSystemTrayIcon> icon = IconOf(tray);
    QVERIFY(icon);
    tray.RemoveTrayIcon();
    QVERIFY(!icon->isVisible());
    QTRY_VERIFY(!icon); // deleted once control is back in the event loop
    QVERIFY(!IconOf(tray));
    tray.RemoveTrayIcon(); // twice is harmless
    tray.SetTrayTip(QStringLiteral("after the end"));
    QVERIFY(!IconOf(tray));
}

void TestTrayModule::noNotificationAreaOffscreen()
{
    // The main window asks this before hiding: without a notification area
    // it minimizes instead.
    AppState state;
    TrayModule tray(state);
    QVERIFY(!tray.available());
}

QTEST_MAIN(TestTrayModule)
#include "tst_traymodule.moc"
