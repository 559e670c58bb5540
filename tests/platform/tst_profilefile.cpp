/*
 * Checks ReadValue and WriteValue, which read and change one value of an INI-style settings file
 * held as raw bytes. Reading finds section and key regardless of case and trims blanks and
 * surrounding quotes. It returns an empty string when either is missing and takes the first of
 * duplicate keys. Writing replaces a value in place or adds a key or section. The tests compare
 * whole outputs byte for byte, so comments, line endings and lines in other encodings must
 * survive.
 */
#include "platform/profilefile.h"

#include <QTest>

using namespace ProfileFile;

class TestProfileFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // CRLF endings, a comment, a key padded with blanks, an empty line and a quoted value,
        // shared by most rows.
        const QByteArray file = "; installed settings\r\n[basec]\r\ndelay=5\r\n nexts = 2 "
                                "\r\n\r\n[runtime]\r\ndelay=9\r\nquoted=\"a b\"\r\n";
        QTest::newRow("plain") << file << "basec"
                               << "delay"
                               << "5";
        QTest::newRow("blanks around name and value") << file << "basec"
                                                      << "nexts"
                                                      << "2";
        QTest::newRow("section and key in other case") << file << "BASEC"
                                                       << "Delay"
                                                       << "5";
        QTest::newRow("same key, other section") << file << "runtime"
                                                 << "delay"
                                                 << "9";
        QTest::newRow("quotes removed") << file << "runtime"
                                        << "quoted"
                                        << "a b";
        QTest::newRow("missing key") << file << "basec"
                                     << "minop"
                                     << "";
        QTest::newRow("missing section") << file << "runlog"
                                         << "delay"
                                         << "";
        QTest::newRow("empty file") << QByteArray() << "basec"
                                    << "delay"
                                    << "";
        QTest::newRow("first of two wins") << QByteArray("[a]\nk=1\nk=2\n") << "a"
                                           << "k"
                                           << "1";
        QTest::newRow("LF endings") << QByteArray("[a]\nk=x\n") << "a"
                                    << "k"
                                    << "x";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(ReadValue(content, section, key), expected);
    }

    void longValuesAreCut()
    {
        const QByteArray ascii = "[a]\nk=" + QByteArray(200, 'x') + "\n";
        // A value is cut to at most 143 bytes of UTF-8: 200 ASCII x characters come back as 143.
        QCOMPARE(ReadValue(ascii, "a", "k"), QString(143, QLatin1Char('x')));
        // 142 ASCII bytes then a three-byte character: cutting must not split it.
        const QString wide = QString(142, QLatin1Char('y')) + QStringLiteral("眼睛");
        const QByteArray content = "[a]\nk=" + wide.toUtf8() + "\n";
        // 142 + 3 = 145 bytes passes the limit inside the first character, so that whole character
        // is dropped and only the 142 y characters remain.
        QCOMPARE(ReadValue(content, "a", "k"), QString(142, QLatin1Char('y')));
    }

    void writeKeepsTheRest()
    {
        const QByteArray file = "; comment\r\n[basec]\r\nDelay=5\r\nnexts=1\r\n\r\n[runtime]\r\nusetime=0\r\n";
        // Section and key match regardless of case, but the line keeps its own spelling Delay;
        // only the value changes.
        const QByteArray out = WriteValue(file, "BASEC", "delay", "7");
        QCOMPARE(out, QByteArray("; comment\r\n[basec]\r\nDelay=7\r\nnexts=1\r\n\r\n[runtime]\r\nusetime=0\r\n"));
        // A new key goes at the end of its section, before the blank line.
        const QByteArray added = WriteValue(file, "basec", "minop", "True");
        QCOMPARE(
            added,
            QByteArray("; comment\r\n[basec]\r\nDelay=5\r\nnexts=1\r\nminop=True\r\n\r\n[runtime]\r\nusetime=0\r\n"));
        // A new section goes at the end of the file.
        const QByteArray section = WriteValue(file, "runlog", "downdata", "2026/1/1");
        // The new section follows the last line directly, with no blank line before it, and reads
        // back.
        QVERIFY(section.endsWith("usetime=0\r\n[runlog]\r\ndowndata=2026/1/1\r\n"));
        QCOMPARE(ReadValue(section, "runlog", "downdata"), QStringLiteral("2026/1/1"));
    }

    void writeIntoEmptyFile()
    {
        const QByteArray out = WriteValue(QByteArray(), "basec", "delay", "");
        // An empty file gets a section header and the key with an empty value, ended with CRLF,
        // and the empty value reads back as an empty string.
        QCOMPARE(out, QByteArray("[basec]\r\ndelay=\r\n"));
        QCOMPARE(ReadValue(out, "basec", "delay"), QString());
        // A file with LF endings keeps LF on the line that is rewritten.
        QCOMPARE(WriteValue("[a]\nk=1\n", "a", "k", "2"), QByteArray("[a]\nk=2\n"));
    }

    // Lines the write does not change keep their bytes, whatever ends them.
    void writeKeepsOtherLinesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("written");
        // A last line with no end, or ending in a lone CR, is completed to CRLF before the new
        // lines, so the new key never joins it.
        QTest::newRow("no line end at the end") << QByteArray("[a]\r\nx=1") << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        QTest::newRow("lone CR at the end") << QByteArray("[a]\r\nx=1\r") << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        QTest::newRow("lone CR, other section") << QByteArray("[b]\r\n6\"old\" \r\n\r")
                                                << QByteArray("[b]\r\n6\"old\" \r\n\r\n[a]\r\nk=v\r\n");
        // Bytes that are not UTF-8 pass through unchanged, and the new key takes the file's LF
        // ending.
        QTest::newRow("GBK line") << QByteArray("; \xd1\xdb\n[a]\nx=\xb1\xa3\n")
                                  << QByteArray("; \xd1\xdb\n[a]\nx=\xb1\xa3\nk=v\n");
    }
    void writeKeepsOtherLinesByteForByte()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, written);
        // Whatever WriteValue adds must also be found by ReadValue.
        QCOMPARE(WriteValue(content, "a", "k", "v"), written);
        QCOMPARE(ReadValue(written, "a", "k"), QStringLiteral("v"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
