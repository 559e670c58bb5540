/*
 * Checks CommandLine::Parse against a table of argument lists and the three message texts built
 * from a program name, a version and an option. parse_data gives each row its arguments, the
 * expected action, whether the start counts as made by the system, and the unknown option that
 * should be named. parse puts the program's name in front of each row's arguments, parses them and
 * compares all three fields.
 */
#include "logic/program/commandline.h"

#include <QTest>

using Action = CommandLine::Action;
// Lets Action serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("bySystem");
        QTest::addColumn<QString>("unknown");

        QTest::newRow("nothing") << QStringList{} << Action::Start << false << QString();
        QTest::newRow("sys") << QStringList{"sys"} << Action::Start << true << QString();
        // Any other word starts the program shown, without a word said.
        QTest::newRow("SYS is not sys") << QStringList{"SYS"} << Action::Start << false << QString();
        // Words that are not options, whatever their number, change nothing.
        QTest::newRow("a word") << QStringList{"notes.txt"} << Action::Start << false << QString();
        QTest::newRow("two words") << QStringList{"a", "b"} << Action::Start << false << QString();
        QTest::newRow("sys and a word") << QStringList{"sys", "x"} << Action::Start << true << QString();
        // A lone dash and an empty string are read as plain words, not as options.
        QTest::newRow("lone dash") << QStringList{"-"} << Action::Start << false << QString();
        QTest::newRow("empty argument") << QStringList{""} << Action::Start << false << QString();
        // An unknown option is named, and the program starts as it would.
        QTest::newRow("--sys is no sys") << QStringList{"--sys"} << Action::Start << false << "--sys";
        QTest::newRow("unknown beside sys") << QStringList{"--bogus", "sys"} << Action::Start << true << "--bogus";
        // Only the first unknown option is kept; later ones are dropped.
        QTest::newRow("first unknown named") << QStringList{"-x", "--y"} << Action::Start << false << "-x";
        // Help is matched as a whole argument, so a value attached with an equals sign makes it
        // unknown.
        QTest::newRow("--help=x is no help") << QStringList{"--help=x"} << Action::Start << false << "--help=x";
        QTest::newRow("--help") << QStringList{"--help"} << Action::Help << false << QString();
        QTest::newRow("-h") << QStringList{"-h"} << Action::Help << false << QString();
        QTest::newRow("--version") << QStringList{"--version"} << Action::Version << false << QString();
        QTest::newRow("-v") << QStringList{"-v"} << Action::Version << false << QString();
        // Help or version clears the system-start flag even when sys is also given.
        QTest::newRow("sys --version") << QStringList{"sys", "--version"} << Action::Version << false << QString();
        // Help wins over version in either order.
        QTest::newRow("help beats version") << QStringList{"--version", "--help"} << Action::Help << false << QString();
        // An unknown option is still reported when help or version is chosen.
        QTest::newRow("help beside a mistake")
            << QStringList{"--frobnicate", "-h"} << Action::Help << false << "--frobnicate";
        QTest::newRow("version beside a mistake")
            << QStringList{"-v", "--frobnicate"} << Action::Version << false << "--frobnicate";
        QTest::newRow("version beside a word") << QStringList{"SYS", "-v"} << Action::Version << false << QString();
        // Qt's own options and their values are Qt's.
        QTest::newRow("-platform value") << QStringList{"-platform", "offscreen", "sys"} << Action::Start << true
                                         << QString();
        QTest::newRow("--style=value") << QStringList{"--style=fusion"} << Action::Start << false << QString();
        QTest::newRow("-reverse") << QStringList{"-reverse", "sys"} << Action::Start << true << QString();
        // The Qt option takes sys as its value, so the program never sees sys.
        QTest::newRow("the value is not read as sys")
            << QStringList{"-qwindowtitle", "sys"} << Action::Start << false << QString();
        QTest::newRow("the value is not read as help")
            << QStringList{"-style", "--help"} << Action::Start << false << QString();
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(bool, bySystem);
        QFETCH(QString, unknown);
        // Parse expects the whole argument list, with the program's name first, as main receives
        // it.
        const CommandLine line = CommandLine::Parse(QStringList{"quellmor"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.startedBySystem, bySystem);
        QCOMPARE(line.unknown, unknown);
    }

    void textsNameTheProgramAndTheArgument()
    {
        const QString help = CommandLine::HelpText(QStringLiteral("quellmor"));
        // The help text opens with a usage line built from the given program name.
        QVERIFY(help.startsWith(QStringLiteral("用法：quellmor [sys]\n")));
        for (const char *option : {"sys", "--help", "--version"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QCOMPARE(CommandLine::VersionText(QStringLiteral("1.2.3")), QStringLiteral("Quellmor电脑版 1.2.3\n"));
        QCOMPARE(CommandLine::UnknownText(QStringLiteral("--x")), QStringLiteral("未知选项：--x\n"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
