/*
 * Tests the about box built from a host, a folder and an opener: its title, fixed size, window
 * flags, label texts and styles, and its close button. Only a left click released on the web-site
 * label hands the opener one address made from the host. Each test holds the box in a QPointer and
 * deletes it at the end unless the close button already has.
 */
#include "platform/openlink.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/aboutus.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Finds a child label by object name; yields null when no QLabel has that name, so looks() checks
// both before use.
QLabel *Label(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(QLatin1String(name));
}

// Runs pending deleteLater requests now, so a QPointer to a box that scheduled its own deletion
// reads null without an event loop turning.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestAboutus : public QObject
{
    Q_OBJECT

private slots:
    void looks();
    void webSiteLabel_data();
    void webSiteLabel();
    void closeButton();
};

void TestAboutus::looks()
{
    TestFolder folder;
    RecordingOpener opener;
    // A QPointer so the test can tell whether the box has deleted itself.
    QPointer<aboutus> box = new aboutus(QStringLiteral("www.example.test"), folder.path(), opener);
    box->show();

    // The title names the program; the version is the build's.
    QCOMPARE(box->windowTitle(), QStringLiteral("关于Quellmor电脑版"));
    QCOMPARE(box->size(), QSize(434, 281));
    const Qt::WindowFlags flags = box->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QLabel *label2 = Label(box, "Label2");
    QLabel *label1 = Label(box, "Label1");
    QVERIFY(label2 && label1);
    QCOMPARE(label2->text(), QStringLiteral("更多信息访问官方网站：www.example.test"));
    QCOMPARE(label1->text(), QStringLiteral("版本：2013.20.1321"));
    QCOMPARE(label2->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label1->cursor().shape(), Qt::ArrowCursor);
    for (QLabel *label : {label1, label2}) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(64, 64, 64));
        QCOMPARE(label->font().pointSizeF(), 10.5);
    }
    auto *command1 = box->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(command1);
    QCOMPARE(command1->text(), QStringLiteral("关 闭"));
    delete box;
}

void TestAboutus::webSiteLabel_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");
    QTest::newRow("host") << "www.example.test"
                          << "http://www.example.test/";
    QTest::newRow("host and port") << "127.0.0.1:8080"
                                   << "http://127.0.0.1:8080/";
}

void TestAboutus::webSiteLabel()
{
    QFETCH(QString, host);
    TestFolder folder;
    RecordingOpener opener;
    QPointer<aboutus> box = new aboutus(host, folder.path(), opener);
    box->show();
    QLabel *label2 = Label(box, "Label2");

    // Only the left button opens the site.
    QTest::mouseClick(label2, Qt::RightButton);
    QTest::mouseClick(Label(box, "Label1"), Qt::LeftButton);
    QVERIFY(opener.opened.isEmpty());

    QTest::mouseClick(label2, Qt::LeftButton);
    QCOMPARE(opener.opened.size(), 1);
    QTEST(opener.opened.first().toString(), "address");
    // The about box stays open.
    Flush();
    QVERIFY(box);
    QVERIFY(box->isVisible());

    // A press that leaves the label before the release is no click.
    QTest::mousePress(label2, Qt::LeftButton);
    QTest::mouseRelease(label2, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(opener.opened.size(), 1);
    delete box;
}

void TestAboutus::closeButton()
{
    TestFolder folder;
    RecordingOpener opener;
    QPointer<aboutus> box = new aboutus(QStringLiteral("www.example.test"), folder.path(), opener);
    box->show();
    box->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(!box->isVisible());
    Flush();
    // Only null after Flush: closing hides the box at once but deletes it later.
    QVERIFY(box.isNull());
    QVERIFY(opener.opened.isEmpty());
}

QTEST_MAIN(TestAboutus)
#include "tst_aboutus.moc"
