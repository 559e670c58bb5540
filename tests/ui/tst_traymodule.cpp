#include "ui/trayicon.h"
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
    void onlyTheSingleClickCounts_data();
    void onlyTheSingleClickCounts();
    void tipIsCutAndKeptAcrossAdd();
    void removeTakesTheIconAway();
    void faceDrawnOnlyWhenItChanges();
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
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu(QStringLiteral("trayMenu"));
    TrayModule tray;
    tray.AddTrayIcon(&owner, &menu);

    QSystemTrayIcon *icon = IconOf(tray);
    QVERIFY(icon);
    QCOMPARE(icon->contextMenu(), &menu);
    QVERIFY(!icon->icon().isNull());
    QCOMPARE(icon->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::darkGreen));
    QVERIFY(icon->isVisible());
}

// What a click does to the main window is the controller's decision; the
// icon reports the single left click, and nothing else.
void TestTrayModule::onlyTheSingleClickCounts_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << int(QSystemTrayIcon::Trigger) << 1;
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << 0;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 0;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << 0;
}

void TestTrayModule::onlyTheSingleClickCounts()
{
    QFETCH(int, reason);
    QFETCH(int, clicks);
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    owner.show();
    QMenu menu;
    TrayModule tray;
    tray.AddTrayIcon(&owner, &menu);
    QSignalSpy clicked(&tray, &TrayModule::clicked);
    emit IconOf(tray)->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(clicked.count(), clicks);
}

void TestTrayModule::tipIsCutAndKeptAcrossAdd()
{
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu;
    TrayModule tray;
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
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    QMenu menu;
    TrayModule tray;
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
    TrayModule tray;
    QVERIFY(!tray.available());
}

// The state's face replaces the owner's icon, also when told before the icon
// is up, and the icon is drawn again only when the face changed.
void TestTrayModule::faceDrawnOnlyWhenItChanges()
{
    QWidget owner;
    owner.setWindowIcon(ProgramIcon());
    TrayModule tray;
    TrayFace paused;
    paused.greyed = true;
    tray.SetTrayFace(paused);
    tray.AddTrayIcon(&owner, nullptr);
    QSystemTrayIcon *icon = IconOf(tray);
    QVERIFY(icon);
    const QImage shown = icon->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, DrawTrayFace(*tray.face(), 32).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(QColor(shown.pixel(16, 16)).hsvSaturation(), 0); // grey, not the owner's green
    const qint64 drawn = icon->icon().cacheKey();
    tray.SetTrayFace(paused);
    QCOMPARE(icon->icon().cacheKey(), drawn);
    TrayFace counting;
    counting.ring = 3;
    tray.SetTrayFace(counting);
    QVERIFY(icon->icon().cacheKey() != drawn);
    QCOMPARE(tray.face()->ring, 3);
}

QTEST_MAIN(TestTrayModule)
#include "tst_traymodule.moc"
