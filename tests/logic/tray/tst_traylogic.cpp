#include "logic/tray/traylogic.h"

#include <QTest>

Q_DECLARE_METATYPE(TrayClickAction)

class TestTrayLogic : public QObject
{
    Q_OBJECT
private slots:
    void decideTrayClick_data();
    void decideTrayClick();
    void cutTrayTip_data();
    void cutTrayTip();
    void trayTipOnlyChangesOnNewText();
};

void TestTrayLogic::decideTrayClick_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("configOpen");
    QTest::addColumn<TrayClickAction>("action");

    using A = TrayClickAction;
    QTest::newRow("shown") << false << true << false << A::Hide;
    QTest::newRow("hidden") << false << false << false << A::Show;
    QTest::newRow("minimized on screen") << true << true << false << A::Show;
    // Hidden while minimized: still minimized, so it comes back.
    QTest::newRow("minimized and hidden") << true << false << false << A::Show;
    QTest::newRow("shown, settings open") << false << true << true << A::Hide;
    // The settings dialog keeps the main window away: hidden again.
    QTest::newRow("hidden, settings open") << false << false << true << A::Hide;
    QTest::newRow("minimized, settings open") << true << true << true << A::Nothing;
    QTest::newRow("minimized and hidden, settings open") << true << false << true << A::Nothing;
}

void TestTrayLogic::decideTrayClick()
{
    QFETCH(bool, minimized);
    QFETCH(bool, visible);
    QFETCH(bool, configOpen);
    QFETCH(TrayClickAction, action);
    QCOMPARE(DecideTrayClick(minimized, visible, configOpen), action);
}

void TestTrayLogic::cutTrayTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");

    const QString tip = QStringLiteral("Quellmor电脑版 - 下次提醒：14:05");
    QTest::newRow("the clock's tip is whole") << tip << tip;
    QTest::newRow("empty") << QString() << QString();
    const QString a63(63, QLatin1Char('a'));
    QTest::newRow("63 letters") << a63 << a63;
    QTest::newRow("64 letters") << a63 + QLatin1Char('b') << a63;
    const QString han70(70, QChar(0x6C34)); // 水
    QTest::newRow("70 Han characters") << han70 << han70.left(63);

    // U+1F600 is a surrogate pair; placed on code units 63 and 64 it goes
    // whole, placed on 62 and 63 it would be split, so it goes too.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString a62(62, QLatin1Char('a'));
    QTest::newRow("pair after the limit") << a63 + smile << a63;
    QTest::newRow("pair across the limit") << a62 + smile + QLatin1Char('x') << a62;
    QTest::newRow("pair just inside") << QString(61, QLatin1Char('a')) + smile + QLatin1String("xy")
                                      << QString(61, QLatin1Char('a')) + smile;

    // 'e' + combining acute on code units 62 and 63: the accent is not torn
    // from its letter.
    const QString eAcute = QStringLiteral("e\u0301");
    QTest::newRow("combining mark across the limit") << a62 + eAcute + QLatin1Char('x') << a62;
}

void TestTrayLogic::cutTrayTip()
{
    QFETCH(QString, text);
    QFETCH(QString, cut);
    const QString result = CutTrayTip(text);
    QCOMPARE(result, cut);
    QVERIFY(result.size() <= TrayTipMaxLength);
    QVERIFY(result.isEmpty() || !result.back().isHighSurrogate());
}

void TestTrayLogic::trayTipOnlyChangesOnNewText()
{
    TrayTip tip;
    QVERIFY(tip.update(QStringLiteral("Quellmor电脑版")));
    QCOMPARE(tip.text(), QStringLiteral("Quellmor电脑版"));
    QVERIFY(!tip.update(QStringLiteral("Quellmor电脑版")));

    const QString clockTip = QStringLiteral("Quellmor电脑版 - 下次提醒：10:00");
    QVERIFY(tip.update(clockTip));
    QVERIFY(!tip.update(clockTip));

    // Texts that differ only beyond the limit cut to the same tip.
    const QString a63(63, QLatin1Char('a'));
    QVERIFY(tip.update(a63 + QLatin1Char('1')));
    QVERIFY(!tip.update(a63 + QLatin1Char('2')));
    QCOMPARE(tip.text(), a63);
}

QTEST_GUILESS_MAIN(TestTrayLogic)
#include "tst_traylogic.moc"
