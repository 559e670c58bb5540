#include "ui/remindwarningform.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// The note a minute before a reminder, as the user meets it.
class TestRemindWarningForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Another window holds the keyboard: the note comes in the corner and
    // the typing goes on where it was.
    void keepsOffTheKeyboard()
    {
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.setFocus();

        QPointer<remindwarningform> note = new remindwarningform;
        note->showNote();
        QVERIFY(QTest::qWaitForWindowExposed(note));
        QCOMPARE(note->pos(), remindwarningform::PlaceOn(QGuiApplication::primaryScreen()->geometry()));
        QVERIFY(note->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(note->labText->text().contains(QStringLiteral("1 分钟")));
        // Whether the window system leaves the keyboard where it was: the
        // offscreen platform activates every window it shows, so this part
        // runs on a private X server with a window manager
        // (tst_remindwarningform_x11).
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            delete note;
            QSKIP("the offscreen platform activates every window it shows");
        }
        QTest::qWait(300);
        QCOMPARE(QApplication::activeWindow(), &other);
        // The keys typed go on arriving where they did.
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("abc ")}) == 0);
        QTRY_COMPARE(other.text(), QStringLiteral("abc "));
        // A real click on its text, through the window manager, gives it the
        // keyboard: Tab reaches 推迟 5 分钟, and Space presses it.
        QSignalSpy postponed(note.data(), &remindwarningform::postponeRequested);
        const QPoint text = note->labText->mapToGlobal(note->labText->rect().center());
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QString::number(text.x()), QString::number(text.y()),
                                   QStringLiteral("click"), QStringLiteral("1")}) == 0);
        QTRY_COMPARE(QApplication::activeWindow(), note.data());
        QTRY_VERIFY(QApplication::focusWidget() == note->comPostpone || QApplication::focusWidget() == note->comClose);
        for (int tab = 0; tab < 2 && QApplication::focusWidget() != note->comPostpone; ++tab) {
            QWidget *before = QApplication::focusWidget();
            QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab")}) == 0);
            QTRY_VERIFY(QApplication::focusWidget() != before);
        }
        QCOMPARE(QApplication::focusWidget(), note->comPostpone);
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")}) == 0);
        QTRY_COMPARE(postponed.count(), 1);
        QCOMPARE(other.text(), QStringLiteral("abc "));
        delete note;
    }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("postponed");
        QTest::addColumn<int>("dismissed");
        QTest::newRow("推迟 5 分钟") << "comPostpone" << 1 << 0;
        QTest::newRow("×") << "comClose" << 0 << 1;
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(int, postponed);
        QFETCH(int, dismissed);
        QPointer<remindwarningform> note = new remindwarningform;
        QSignalSpy postpone(note.data(), &remindwarningform::postponeRequested);
        QSignalSpy dismiss(note.data(), &remindwarningform::dismissed);
        note->showNote();
        QVERIFY(QTest::qWaitForWindowExposed(note));
        QCOMPARE(note->comPostpone->text(), QStringLiteral("推迟 5 分钟"));
        QTest::mouseClick(note->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(postpone.count(), postponed);
        QCOMPARE(dismiss.count(), dismissed);
        QTRY_VERIFY(!note);
    }
};

QTEST_MAIN(TestRemindWarningForm)
#include "tst_remindwarningform.moc"
