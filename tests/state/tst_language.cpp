#include "state/language.h"
#include "support/testfolder.h"

#include <QCoreApplication>
#include <QTest>

// The language the program speaks: the choice from the setting and the
// system, the embedded translation, and the pictures drawn in either.
class TestLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { UseLanguage(Language::Chinese); }

    void choice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<Language>("chosen");
        const QLocale china(QLocale::Chinese, QLocale::China);
        const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale germany(QLocale::German, QLocale::Germany);
        QTest::newRow("auto, Chinese system") << "auto" << china << Language::Chinese;
        QTest::newRow("auto, traditional Chinese system") << "auto" << taiwan << Language::Chinese;
        QTest::newRow("auto, English system") << "auto" << us << Language::English;
        QTest::newRow("auto, German system") << "auto" << germany << Language::English;
        QTest::newRow("auto, C locale") << "auto" << QLocale::c() << Language::English;
        QTest::newRow("empty follows the system") << "" << china << Language::Chinese;
        QTest::newRow("unknown follows the system") << "fr" << us << Language::English;
        QTest::newRow("zh on an English system") << "zh" << us << Language::Chinese;
        QTest::newRow("en on a Chinese system") << "en" << china << Language::English;
        QTest::newRow("letter case and spaces") << " EN " << china << Language::English;
    }
    void choice()
    {
        QFETCH(QString, setting);
        QFETCH(QLocale, system);
        QFETCH(Language, chosen);
        QCOMPARE(ChooseLanguage(setting, system), chosen);
    }

    // English comes from the embedded translation; going back to Chinese
    // removes it, and the texts are the sources again, byte for byte.
    void translationIsEmbedded()
    {
        const char *context = "mainform";
        const char *source = "暂停提醒";
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromUtf8(source));
        QVERIFY(UseLanguage(Language::English));
        QCOMPARE(CurrentLanguage(), Language::English);
        QCOMPARE(QCoreApplication::translate(context, source), QStringLiteral("Pause reminders"));
        // Twice is still one translation, removed by one switch back.
        QVERIFY(UseLanguage(Language::English));
        QVERIFY(UseLanguage(Language::Chinese));
        QCOMPARE(CurrentLanguage(), Language::Chinese);
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromUtf8(source));
    }

    // The English picture where there is one; the Chinese one otherwise,
    // and always in Chinese.
    void textPictures()
    {
        TestFolder folder;
        folder.write(QStringLiteral("img/startbox.gif"), "zh");
        folder.write(QStringLiteral("img/en/startbox.gif"), "en");
        folder.write(QStringLiteral("img/imgtip0.gif"), "zh");
        const QString root = folder.path();
        QCOMPARE(TextPicture(root, QStringLiteral("startbox.gif")), root + QStringLiteral("/img/startbox.gif"));
        QVERIFY(UseLanguage(Language::English));
        QCOMPARE(TextPicture(root, QStringLiteral("startbox.gif")), root + QStringLiteral("/img/en/startbox.gif"));
        QCOMPARE(TextPicture(root, QStringLiteral("imgtip0.gif")), root + QStringLiteral("/img/imgtip0.gif"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
