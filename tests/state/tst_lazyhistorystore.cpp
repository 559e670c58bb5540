#include "state/lazyhistorystore.h"
#include "support/fulldisk.h"
#include "support/testfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// The history as the program holds it: the SQLite store comes with its
// plug-in (from the built program folder) only when the history is first
// needed. This test links no Qt SQL of its own, so what the process maps
// shows what the plug-in brought.
namespace {

const QDate Day(2026, 12, 13);

QString PluginFolder()
{
    return TestFolder::dataSetFolder() + QStringLiteral("/plugins");
}

// Whether a library whose file name holds the text is mapped into this
// process; on systems without /proc/self/maps, nothing is known.
std::optional<bool> Mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    return maps.readAll().contains(name);
}

struct Store
{
    Store(const QString &path, const QString &plugins)
        : store(path, plugins)
    {
        store.setProblemHandler([this](const QString &message) { told << message; });
    }
    LazyHistoryStore store;
    QStringList told;
};

} // namespace

class TestLazyHistoryStore : public QObject
{
    Q_OBJECT
    // The user's own data folder, where runs go when the file cannot take
    // them: the test's own, never the real home's.
    TestFolder m_data;

private Q_SLOTS:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path())); }

    // A start with a file that is no database: it is set aside without the
    // plug-in; the first write brings the plug-in, Qt SQL and SQLite.
    void loadedAtTheFirstNeed()
    {
        TestFolder folder;
        folder.write("history.db", QByteArray(4096, 'x'));
        Store s(folder.file("history.db"), PluginFolder());
        s.store.checkFile();
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].contains(QStringLiteral("已改名为")), qPrintable(s.told[0]));
        QCOMPARE(folder.read("history.db.damaged"), QByteArray(4096, 'x'));
        s.store.checkpoint();
        QVERIFY(!s.store.isOpen());
        QVERIFY(!s.store.loaded());
        if (const auto sql = Mapped("libQt6Sql"))
            QVERIFY(!*sql);

        QVERIFY(s.store.add({HistoryDay{Day, 600, 120, 10}}));
        QVERIFY(s.store.loaded());
        QVERIFY(s.store.isOpen());
        if (const auto sql = Mapped("libQt6Sql"))
            QVERIFY(*sql);
        QCOMPARE(s.store.days(), (QList<HistoryDay>{{Day, 600, 120, 10}}));
        QCOMPARE(s.told.size(), 1);
    }

    // What an earlier end could not write (another program held the file)
    // is written at the start, not at the next run's end; with nothing
    // waiting, the start loads nothing.
    void unsavedRunsWrittenAtTheStart()
    {
        TestFolder folder;
        Store idle(folder.file("history.db"), PluginFolder());
        idle.store.checkFile();
        QVERIFY(!idle.store.loaded());

        folder.write("history.db.unsaved", "# quellmor history not yet written\n"
                                           "day\t2026-12-13\t300\t300\t10\t0\t0\t0\n"
                                           "run\t2026-12-13 09:00:00\t300\tmanual\tuser\n");
        Store s(folder.file("history.db"), PluginFolder());
        s.store.checkFile();
        QVERIFY(s.store.loaded());
        QVERIFY(!QFileInfo::exists(folder.file("history.db.unsaved")));
        QVERIFY(!s.store.hasUnsaved());
        QCOMPARE(s.told, QStringList{QStringLiteral("上次退出时未能写入的 1 条用眼记录已补存。")});
        s.store.close();
        Store next(folder.file("history.db"), PluginFolder());
        QCOMPARE(next.store.runs().size(), 1);
        QCOMPARE(next.store.days(), (QList<HistoryDay>{{Day, 300, 300, 10}}));
    }

    // Without its plug-in the history keeps nothing, and says so once.
    void withoutThePlugin()
    {
        TestFolder folder;
        TestFolder noPlugins;
        Store s(folder.file("history.db"), noPlugins.path());
        QVERIFY(!s.store.open());
        QVERIFY(!s.store.add({HistoryDay{Day, 600, 120, 10}}));
        QCOMPARE(s.store.days(), QList<HistoryDay>());
        QCOMPARE(s.store.runs().size(), 0);
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].startsWith(QStringLiteral("无法使用用眼记录：组件")), qPrintable(s.told[0]));
        QVERIFY(!QFile::exists(folder.file("history.db")));
    }

    // A damaged file that cannot be set aside: this run's history goes to
    // the user's own data folder, and the file is left as it is.
    void stuckFileWritesElsewhere()
    {
        FullDisk disk;
        if (!disk.available())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.path() + "/history.db";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(disk.setReadOnly(true));
        Store s(path, PluginFolder());
        s.store.checkFile();
        QVERIFY(s.store.add({HistoryDay{Day, 600, 120, 10}}));
        s.store.close();
        QCOMPARE(s.store.days(), (QList<HistoryDay>{{Day, 600, 120, 10}}));
        QCOMPARE(s.told.size(), 1);
        const QString own = m_data.path() + "/" + QCoreApplication::applicationName() + "/history.db";
        QVERIFY2(s.told[0].contains(QDir::toNativeSeparators(own)), qPrintable(s.told[0]));
        QVERIFY(QFileInfo::exists(own));
        QVERIFY(disk.setReadOnly(false));
        QCOMPARE(QFileInfo(path).size(), 4096);
    }
};

QTEST_GUILESS_MAIN(TestLazyHistoryStore)
#include "tst_lazyhistorystore.moc"
